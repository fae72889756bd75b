#include "engine/time/clock.h"

#include <cmath>

namespace vorn {

int Clock::beginFrame(double unscaled) {
  ++frames_;
  unscaledDeltaTime_ = unscaled;
  unscaledTime_ += unscaled;
  deltaTime_ = unscaled * timeScale_;
  time_ += deltaTime_;
  // Whole microseconds go to the accumulator and the rounding remainder to the next frame:
  // rounding each 1/60 s frame on its own would gain a step every few minutes.
  double exactUs = deltaTime_ * 1e6 + carryUs_;
  int64_t us = std::llround(exactUs);
  carryUs_ = exactUs - static_cast<double>(us);
  accumulatorUs_ += us;
  int64_t steps = accumulatorUs_ / kStepUs;
  accumulatorUs_ -= steps * kStepUs;
  if (steps > kMaxStepsPerFrame) steps = kMaxStepsPerFrame;
  return static_cast<int>(steps);
}

double Clock::stepFraction() const {
  return static_cast<double>(accumulatorUs_) / static_cast<double>(kStepUs);
}

void Clock::beginFrozenFrame(double unscaled) {
  ++frames_;
  unscaledDeltaTime_ = unscaled;
  unscaledTime_ += unscaled;
  deltaTime_ = 0;
}

}  // namespace vorn
