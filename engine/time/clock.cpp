#include "engine/time/clock.h"

#include <cmath>

namespace vorn {

int Clock::beginFrame(double unscaled) {
  ++frames_;
  unscaledDeltaTime_ = unscaled;
  unscaledTime_ += unscaled;
  deltaTime_ = unscaled * timeScale_;
  time_ += deltaTime_;
  accumulatorUs_ += static_cast<int64_t>(std::llround(deltaTime_ * 1e6));
  constexpr int64_t stepUs = static_cast<int64_t>(kFixedStep * 1e6);
  int64_t steps = accumulatorUs_ / stepUs;
  accumulatorUs_ -= steps * stepUs;
  if (steps > kMaxStepsPerFrame) steps = kMaxStepsPerFrame;
  return static_cast<int>(steps);
}

void Clock::beginFrozenFrame(double unscaled) {
  ++frames_;
  unscaledDeltaTime_ = unscaled;
  unscaledTime_ += unscaled;
  deltaTime_ = 0;
}

}  // namespace vorn
