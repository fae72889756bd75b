/*
 * Warns of shapes that no body claims and reads a terrain's height grid, giving 0 for a bad index
 * or an inconsistent grid.
 */
#include "engine/physics/shapes.h"

#include "engine/base/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"

namespace vorn {

void Shape::awake() {
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (o->getComponent<RigidBody>()) return;
  Log::warning(std::string(shapeName()) + " on " + object().path() +
               " belongs to no RigidBody (none on its object or above it): it takes no part in "
               "physics");
}

bool TerrainShape::valid() const {
  // Both counts are known to be positive before the casts, so a negative one cannot wrap.
  return columns >= 2 && rows >= 2 &&
         heights.size() == static_cast<size_t>(columns) * static_cast<size_t>(rows);
}

float TerrainShape::heightAt(int column, int row) const {
  if (!valid() || column < 0 || row < 0 || column >= columns || row >= rows) return 0;
  // With 4 columns, row 2 and column 1 read index 9.
  return heights[static_cast<size_t>(row) * static_cast<size_t>(columns) +
                 static_cast<size_t>(column)] *
         heightScale;
}

}  // namespace vorn
