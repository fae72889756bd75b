/*
 * Each physics step turns the object by speed times step: 30 degrees per second over 0.02 seconds
 * gives 0.6.
 */
#include "garage/garagerotation.h"

#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"

namespace vorn {

void garagerotation::fixedUpdate() {
  if (!toRotate) return;
  const double step = Runtime::current()->clock().fixedDeltaTime();
  toRotate->rotate(Vec3::up(), rotatespeed * static_cast<float>(step), Space::Self);
}

}  // namespace vorn
