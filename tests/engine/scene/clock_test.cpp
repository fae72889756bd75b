// The frame clock: how many 0.02 s fixed steps a run of frames holds, at any time scale and
// over long runs, and what a long frame drops.
#include "engine/time/clock.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Feeds chosen frame lengths to a fresh Clock and checks the number beginFrame returns, which is
// the whole fixed steps now due, with time short of a step carried into the next frame. The tests
// follow that carry under time scaling, its loss when a frame hits the cap, and its survival
// across a frozen frame.
TEST(Clock, FixedStepsKeepPaceWithFramesOfScaledTime) {
  struct Case {
    const char* what;
    double frame;
    double scale;
    int frames;
    long long steps;
  };
  // Expected steps are frames * frame * scale / 0.02 rounded down: three 1/60 s frames make 0.05
  // s, or 2.5 steps, so 2.
  const Case cases[] = {
      {"a second of 1/60 s frames", 1.0 / 60, 1, 60, 50},
      {"three frames hold two and a half steps", 1.0 / 60, 1, 3, 2},
      {"six frames hold exactly five", 1.0 / 60, 1, 6, 5},
      {"time scale 0", 1.0 / 60, 0, 600, 0},
      {"half speed", 1.0 / 60, 0.5, 60, 25},
      {"double speed", 1.0 / 60, 2, 60, 100},
      {"an hour of 1/60 s frames does not drift", 1.0 / 60, 1, 216000, 180000},
      {"an hour of 1/30 s frames", 1.0 / 30, 1, 108000, 180000},
      {"ten minutes of 1/144 s frames", 1.0 / 144, 1, 86400, 30000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clock clock;
    clock.setTimeScale(c.scale);
    long long steps = 0;
    for (int i = 0; i < c.frames; ++i) steps += clock.beginFrame(c.frame);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(clock.frameCount(), c.frames);
    EXPECT_NEAR(clock.time(), c.frames * c.frame * c.scale, 1e-6);
  }
}

TEST(Clock, ALongFrameRunsAtMostTheCapAndDropsTheRest) {
  Clock clock;
  EXPECT_EQ(clock.beginFrame(1.0), Clock::kMaxStepsPerFrame);
  EXPECT_EQ(clock.beginFrame(0.01), 0) << "the dropped time is not owed later";
  // Two frames of 0.01 s make up one 0.02 s step, counted from nothing.
  EXPECT_EQ(clock.beginFrame(0.01), 1);
}

TEST(Clock, FrozenFramesAdvanceOnlyRealTime) {
  Clock clock;
  clock.beginFrame(0.015);
  clock.beginFrozenFrame(0.5);
  EXPECT_EQ(clock.deltaTime(), 0);
  EXPECT_DOUBLE_EQ(clock.time(), 0.015);
  EXPECT_DOUBLE_EQ(clock.unscaledTime(), 0.515);
  EXPECT_EQ(clock.frameCount(), 2);
  // 0.015 s left from before the freeze plus 0.005 s makes exactly one step.
  EXPECT_EQ(clock.beginFrame(0.005), 1) << "the pending part of a step is kept across the freeze";
}

}  // namespace
}  // namespace vorn
