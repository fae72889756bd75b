// When a stranded vehicle is offered the Reset: a table of poses, each held for a while frame by
// frame, and when (if ever) the offer comes.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/flip_reset.h"

namespace vorn::testing {
namespace {

TEST(StrandWatch, OffersTheResetForTheStrandedPosesOnly) {
  const float tilt30 = std::cos(30 * kDegToRad);
  struct Case {
    const char* name;
    StrandSample sample;
    float movedPerSecond;  // metres of headway it makes each second (< 0: it slides back)
    double offeredAfter;   // seconds; < 0: never within the 8 s held
    int uprightEvery = 0;  // frames: every so often it rocks upright for a frame
    int letGoEvery = 0;    // frames: every so often the throttle is let go (a brake tap)
  };
  const Case cases[] = {
      {"upright, driving on", {1, 8, 0, true}, 8, -1},
      {"upright, standing still", {1, 0, 0, false}, 0, -1},
      {"upright, stuck under throttle", {1, 0.2f, 0, true}, 0.1f, 5},
      {"upright, stuck under throttle, tapping the brake", {1, 0.2f, 0, true}, 0.1f, -1, 0, 60},
      {"upright, sliding back under throttle", {1, 0.8f, 0, true}, -0.8f, 5},
      {"tilted 30 degrees, hung up and left", {tilt30, 0, 0, false}, 0, 5},
      {"tilted 30 degrees, hung up and rocking", {tilt30, 1.6f, 0, false}, 0.15f, 5},
      {"tilted 30 degrees, rocking upright now and then", {tilt30, 1.6f, 0, false}, 0.15f, 5, 7},
      {"tilted 30 degrees in a ditch, sliding back under throttle",
       {tilt30, 0.8f, 0, true},
       -0.8f,
       5},
      {"tilted 30 degrees in a ditch, tapping the brake", {tilt30, 0.8f, 0, true}, -0.8f, 5, 0, 60},
      {"tilted 30 degrees but driving on", {tilt30, 6, 0, true}, 6, -1},
      {"tilted 30 degrees, held at the start", {tilt30, 0, 0, false, true}, 0, -1},
      {"on its side", {0.05f, 0, 0, false}, 0, 2},
      {"on its roof", {-1, 0, 0, false}, 0, 2},
      {"on its roof, still sliding", {-1, 3, 0, false}, 3, -1},
  };
  constexpr double kDt = 1.0 / 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrandWatch watch;
    double offered = -1, since = 0;
    for (int f = 1; f <= 8 * 60 && offered < 0; ++f) {
      StrandSample s = c.sample;
      s.moved = static_cast<float>(since) * c.movedPerSecond;
      if (c.uprightEvery > 0 && f % c.uprightEvery == 0) s.upY = 1;
      if (c.letGoEvery > 0 && f % c.letGoEvery == 0) s.pushing = false;
      if (watch.step(s, kDt, 2, 5)) offered = f * kDt;
      since = watch.restarted() ? 0 : since + kDt;
    }
    if (c.offeredAfter < 0)
      EXPECT_LT(offered, 0) << "offered after " << offered << " s";
    else
      EXPECT_NEAR(offered, c.offeredAfter, 2 * kDt);
  }
}

TEST(StrandWatch, MovingOnStartsTheStuckTimeAgain) {
  StrandWatch watch;
  StrandSample stuck{1, 0, 0, true};
  for (int f = 0; f < 4 * 60; ++f) EXPECT_FALSE(watch.step(stuck, 1.0 / 60, 2, 5));
  StrandSample away = stuck;
  away.moved = 1.5f;  // it got out, then stuck again a little further on
  EXPECT_FALSE(watch.step(away, 1.0 / 60, 2, 5));
  EXPECT_TRUE(watch.restarted());
  for (int f = 0; f < 4 * 60; ++f) EXPECT_FALSE(watch.step(stuck, 1.0 / 60, 2, 5));
}

}  // namespace
}  // namespace vorn::testing
