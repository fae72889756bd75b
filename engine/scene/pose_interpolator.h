// Drawing between fixed steps: a scene system that moves objects only in steps (the physics world)
// says where each of them is to be drawn for a frame that lands part-way to the next step. Only
// drawing asks; game code keeps reading the objects' own poses, which are those of the last step.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace vorn {

class PoseInterpolator {
 public:
  virtual ~PoseInterpolator() = default;
  // The world pose at which to draw `object` when the frame stands `stepFraction` (the clock's,
  // in [0, 1)) of the way from the last step to the next; false when this system does not move
  // the object in steps (or something else moved it since), and it is drawn where it is.
  virtual bool drawPose(const SceneObject& object, float stepFraction, Vec3& position,
                        Quat& rotation) const = 0;
};

// Asks the systems of the object's own scene; false when none of them moves it.
inline bool interpolatedPose(const SceneObject& object, float stepFraction, Vec3& position,
                             Quat& rotation) {
  const Scene* scene = object.scene();
  if (!scene) return false;
  for (const auto& system : scene->systems())
    if (auto* p = dynamic_cast<const PoseInterpolator*>(system.get()))
      if (p->drawPose(object, stepFraction, position, rotation)) return true;
  return false;
}

}  // namespace vorn
