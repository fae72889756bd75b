// Where a sound in the world sits for the listener (the drawn camera): a gain that falls with
// distance and a left/right balance from the side it is on.
#pragma once

#include "engine/base/math.h"

namespace vorn {

struct SpatialGain {
  float gain = 1;   // 0..1
  float left = 1;   // 0..1, equal-power pan
  float right = 1;  // 0..1
};

// Full loudness within `nearDistance` metres, falling as nearDistance / distance beyond it, and
// silent from `maxDistance` on (fading out over its last quarter so the cut is not heard).
// `listenerRight` is the camera's right axis (unit length).
SpatialGain spatialize(Vec3 listener, Vec3 listenerRight, Vec3 source, float nearDistance,
                       float maxDistance);

}  // namespace vorn
