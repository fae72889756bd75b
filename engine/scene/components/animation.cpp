/*
 * Plays keyframes onto the object's local pose. Each update advances or restarts time_, wraps or
 * clamps it to the last key time, then apply blends the two keys around it. The search in apply
 * needs times in ascending order.
 */
#include "engine/scene/components/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"

namespace vorn {

bool Animation::finished() const {
  return !loop && !times.empty() && time_ >= times.back();
}

void Animation::update() {
  Runtime* rt = Runtime::current();
  if (!rt || times.empty()) return;
  // Consecutive updates differ by exactly one frame, which is how a gap is noticed.
  long frame = static_cast<long>(rt->clock().frameCount());
  // A gap in updates means the component was disabled: start the clip again.
  if (lastFrame_ != frame - 1)
    time_ = 0;
  else
    time_ += static_cast<float>(rt->clock().deltaTime());
  lastFrame_ = frame;
  float length = times.back();
  if (loop && length > 0)
    time_ = std::fmod(time_, length);
  else
    time_ = std::min(time_, length);
  apply();
}

void Animation::apply() {
  size_t n = times.size();
  // Finds the last key at or before time_. With times 0, 1, 3 and time_ 2, i is 1, j is 2 and t is
  // 0.5. At the end i equals j, the span is 0 and the last key is used as it is.
  size_t i = 0;
  while (i + 1 < n && times[i + 1] <= time_) ++i;
  size_t j = std::min(i + 1, n - 1);
  float span = times[j] - times[i];
  float t = span > 0 ? std::clamp((time_ - times[i]) / span, 0.0f, 1.0f) : 0.0f;
  if (positions.size() == n) object().setLocalPosition(lerp(positions[i], positions[j], t));
  if (rotations.size() == n)
    object().setLocalRotation(slerp(Quat::euler(rotations[i]), Quat::euler(rotations[j]), t));
}

}  // namespace vorn
