// Pointer events to per-frame touches, and how the window's input meets a script's in Input.
#include <gtest/gtest.h>

#include "engine/platform/input_feed.h"
#include "engine/platform/pointer_tracker.h"

namespace vorn {
namespace {

// These tests take window input from raw pointer events to the values that scripts read.
// PointerTracker collects presses, moves and releases between frames, and each takeFrame turns
// them into one touch per visible pointer and starts the next frame's count. InputFeed writes such
// touches and the controls into Input, remembering across calls whether the player was active. The
// free functions below it are stateless: they merge the control sources and map a stick axis or a
// sideways tilt to a value from -1 to 1. TiltStandIn keeps an angle between steps, so its checks
// build on each other in order.
std::vector<TouchPhase> phases(const std::vector<Touch>& t) {
  std::vector<TouchPhase> out;
  for (const Touch& x : t) out.push_back(x.phase);
  return out;
}

TEST(PointerTracker, QuickTapStillReportsBeganThenEnded) {
  PointerTracker p;
  p.down(PointerTracker::kMouse, {10, 10}, false);
  p.up(PointerTracker::kMouse, {12, 10});
  // Both events came before this frame, but a frame gives a touch one phase. Began goes out alone
  // and Ended waits for the next takeFrame, so a script that polls once a frame can't miss the
  // tap.
  EXPECT_EQ(phases(p.takeFrame()), std::vector{TouchPhase::Began});
  std::vector<Touch> next = p.takeFrame();
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].phase, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(next[0].deltaPosition.x, 2);
  EXPECT_TRUE(p.takeFrame().empty());
}

TEST(PointerTracker, MovesAddUpPerFrameAndStillnessIsStationary) {
  PointerTracker p;
  p.down(7, {100, 100}, false);
  p.takeFrame();
  p.move(7, {110, 95});
  p.move(7, {130, 90});
  std::vector<Touch> t = p.takeFrame();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(t[0].deltaPosition.x, 30);
  EXPECT_FLOAT_EQ(t[0].deltaPosition.y, -10);
  EXPECT_FLOAT_EQ(t[0].position.x, 130);
  t = p.takeFrame();
  EXPECT_EQ(t[0].phase, TouchPhase::Stationary);
  EXPECT_FLOAT_EQ(t[0].deltaPosition.x, 0);
  p.move(8, {0, 0});  // not down: ignored
  EXPECT_EQ(p.count(), 1u);
}

TEST(PointerTracker, TouchNumbersAreLowestFreeAndUiPressesAreHidden) {
  PointerTracker p;
  p.down(100, {0, 0}, false);
  p.down(200, {50, 50}, true);  // on a button
  p.down(300, {90, 90}, false);
  std::vector<Touch> t = p.takeFrame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].fingerId, 0);
  // The press on the button took number 1 although takeFrame hides it, so the third finger is 2,
  // not 1.
  EXPECT_EQ(t[1].fingerId, 2);
  EXPECT_TRUE(p.anyOnUi());
  p.up(100, {0, 0});
  // This frame hands out the Ended touch of pointer 100. Without it, that touch would still be
  // pending when pointer 400 goes down and asks for a number.
  p.takeFrame();
  p.down(400, {5, 5}, false);
  t = p.takeFrame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].fingerId, 0) << "a new finger takes the freed number";
  EXPECT_EQ(t[0].phase, TouchPhase::Began);
  p.up(200, {50, 50});
  p.takeFrame();
  EXPECT_FALSE(p.anyOnUi());
}

TEST(PointerTracker, CancelEndsEveryPointerAsCanceled) {
  PointerTracker p;
  p.down(1, {0, 0}, false);
  p.down(2, {0, 0}, false);
  p.takeFrame();
  p.cancelAll();
  EXPECT_EQ(phases(p.takeFrame()), (std::vector{TouchPhase::Canceled, TouchPhase::Canceled}));
  EXPECT_EQ(p.count(), 0u);
}

TEST(InputFeed, PlayerInputIsWrittenAndQuietLeavesScriptValues) {
  Input in;
  InputFeed feed;
  Touch t;
  t.phase = TouchPhase::Moved;
  // The arguments are the target, this frame's touches, whether a pointer is on the UI, and the
  // controls as throttle, brake, steer.
  feed.apply(in, {t}, true, {1, 0, 0.5f});
  EXPECT_EQ(in.touchCount(), 1);
  EXPECT_TRUE(in.pointerOverUi());
  EXPECT_EQ(in.vehicle(), (VehicleControls{1, 0, 0.5f}));
  // The player lets go: one frame clears what the player had set ...
  feed.apply(in, {}, false, {});
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_FALSE(in.pointerOverUi());
  EXPECT_EQ(in.vehicle(), VehicleControls{});
  // ... and from then on what a script sets between frames stands.
  in.setVehicle({0, 1, 0});
  in.setTouches({t});
  // This is the second quiet frame in a row. The feed wrote its clearing values in the one before,
  // so it must now leave Input alone, or it would wipe what the script has just set.
  feed.apply(in, {}, false, {});
  EXPECT_EQ(in.vehicle(), (VehicleControls{0, 1, 0}));
  EXPECT_EQ(in.touchCount(), 1);
}

TEST(InputFeed, ControlSourcesCombine) {
  // Steering adds up and is clamped once at the end: -1 - 1 + 0.5 = -1.5, which gives -1. Clamping
  // after each source would give -0.5 instead.
  EXPECT_EQ(combineControls({{1, 0, -1}, {0.5f, 1, -1}, {0, 0, 0.5f}}),
            (VehicleControls{1, 1, -1}));
  EXPECT_EQ(combineControls({{0, 0, 0.25f}, {0, 0, 0.5f}}), (VehicleControls{0, 0, 0.75f}));
  struct Axis {
    int value;
    float expected;
  };
  // 3000 is about 0.09 of the range and falls inside the 0.15 dead zone. The negative end reaches
  // one step further than the positive one, so -32768 and -32767 must both give -1.
  for (Axis a : {Axis{0, 0}, Axis{3000, 0}, Axis{32767, 1}, Axis{-32768, -1}, Axis{-32767, -1}}) {
    EXPECT_NEAR(axisToUnit(a.value, 0.15f), a.expected, 1e-4f) << a.value;
  }
  // What lies beyond the dead zone is stretched to the full range: 18842 is 0.575 of it, and
  // (0.575 - 0.15) / 0.85 = 0.5.
  EXPECT_NEAR(axisToUnit(16384 + 2458, 0.15f), 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(tiltToSteer(0.3f), 0);             // under 3 degrees: dead zone
  EXPECT_FLOAT_EQ(tiltToSteer(9.80665f * 0.5f), 1);  // 30 degrees: full lock
  EXPECT_FLOAT_EQ(tiltToSteer(-9.80665f), -1);
  // Steering is linear in the angle, not in the acceleration: (16.5 - 3) / (30 - 3) = 0.5.
  EXPECT_NEAR(tiltToSteer(9.80665f * std::sin(16.5f * kDegToRad)), 0.5f, 1e-3f);
}

// The control scheme decides which steering counts: the pedals' with the buttons, the tilt's with
// tilt steering; keys and gamepads in both, throttle and brake from every source.
TEST(InputFeed, TheSchemeChoosesThePedalsOrTheTiltToSteer) {
  const float lean20 = 9.80665f * std::sin(20 * kDegToRad);  // steer 17/27 to the right
  struct Case {
    const char* name;
    ControlSources sources;
    bool byTilt;
    VehicleControls expected;
  };
  const Case cases[] = {
      {"buttons: pedals steer, the tilt not", {{}, {}, {1, 0, -1}, lean20}, false, {1, 0, -1}},
      {"tilt: the tilt steers, the pedals not",
       {{}, {}, {1, 0, -1}, lean20},
       true,
       {1, 0, 17.0f / 27}},
      {"tilt: the keys still steer", {{0, 0, -1}, {}, {}, lean20}, true, {0, 0, -10.0f / 27}},
      {"buttons: a gamepad steers", {{}, {0, 1, 0.5f}, {}, -lean20}, false, {0, 1, 0.5f}},
      {"tilt: held level steers nothing", {{}, {}, {0, 0, 1}, 0.2f}, true, {}},
  };
  // Where two sources steer they add up: full left on the keys against a 20 degree lean to the
  // right is -1 + 17/27 = -10/27.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VehicleControls v = chooseControls(c.sources, c.byTilt);
    EXPECT_FLOAT_EQ(v.throttle, c.expected.throttle);
    EXPECT_FLOAT_EQ(v.brake, c.expected.brake);
    EXPECT_NEAR(v.steer, c.expected.steer, 1e-4f);
  }
}

TEST(TiltStandIn, KeysLeanItToThirtyDegreesAndLetGoLevelsIt) {
  TiltStandIn t;
  // A key leans it at 60 degrees a second, so 15 frames make a quarter second and 15 degrees.
  for (int f = 0; f < 15; ++f) t.step(true, false, 0, 1.0 / 60);
  EXPECT_NEAR(t.degrees(), -15, 1e-3f);
  for (int f = 0; f < 60; ++f) t.step(true, false, 0, 1.0 / 60);
  EXPECT_FLOAT_EQ(t.degrees(), -30) << "no further than 30";
  EXPECT_FLOAT_EQ(tiltToSteer(t.lateral()), -1);
  t.step(true, true, 0, 0.25);  // both keys: neither way, so it comes back
  EXPECT_NEAR(t.degrees(), -15, 1e-3f);
  t.step(false, false, 0, 1);
  EXPECT_FLOAT_EQ(t.degrees(), 0) << "level, not past it";
  // The stick sets the angle directly: 15 degrees in one frame, where a key would have moved it by
  // one.
  t.step(false, false, 0.5f, 1.0 / 60);
  EXPECT_NEAR(t.degrees(), 15, 1e-3f) << "a stick half over leans it half way";
  t.step(false, true, 1, 1.0 / 60);
  EXPECT_FLOAT_EQ(t.degrees(), 30);
}

}  // namespace
}  // namespace vorn
