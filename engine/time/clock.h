// The engine's clock: frame and fixed-step times, the global time scale. Fixed steps are counted
// in integer microseconds so that 0.02 s steps never drift against 1/60 s frames.
#pragma once

#include <cstdint>

namespace vorn {

class Clock {
 public:
  static constexpr double kFixedStep = 0.02;   // seconds of scaled time per physics step
  static constexpr int kMaxStepsPerFrame = 8;  // long frames drop time rather than spiral

  double timeScale() const { return timeScale_; }
  void setTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }

  // Scaled seconds since the runtime started; what timed sequences count.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double deltaTime() const { return deltaTime_; }
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double fixedDeltaTime() const { return kFixedStep; }
  int64_t frameCount() const { return frames_; }
  // How far the frame stands between the last fixed step and the next one, in [0, 1): the share of
  // a step accumulated and not yet stepped. Drawing interpolates the physics poses by it; it holds
  // still while time is scaled to 0 or frozen.
  double stepFraction() const;

  // Starts a frame of `unscaled` real seconds; returns how many fixed steps it holds.
  int beginFrame(double unscaled);
  // Advances only real time (frames during which game work stands still, e.g. under an ad).
  void beginFrozenFrame(double unscaled);

 private:
  double timeScale_ = 1.0;
  double time_ = 0, unscaledTime_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0;
  static constexpr int64_t kStepUs = static_cast<int64_t>(kFixedStep * 1e6);
  int64_t accumulatorUs_ = 0;
  double carryUs_ = 0;  // below a microsecond, not yet in the accumulator
  int64_t frames_ = 0;
};

}  // namespace vorn
