// Where a reset puts the vehicle, over grounds of known shape: a table of routes through a ditch,
// over a ramp, along a bank, across a hole and over hills that are never level, and the point
// chosen for a vehicle that came to grief at a given place.
#include "gameplay/reset_point.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn::testing {
namespace {

TEST(ResetPoint, TheNearestLevelPointBehindWithRoomAhead) {
  // A straight route along +Z, a point every 5 m.
  std::vector<Vec3> route;
  for (int i = 0; i <= 30; ++i) route.push_back({0, 1, 5.0f * static_cast<float>(i)});
  const float tan15 = std::tan(15 * kDegToRad), tan20 = std::tan(20 * kDegToRad);
  struct Case {
    const char* name;
    GroundHeight ground;
    std::size_t from, expected;
  };
  const Case cases[] = {
      {"flat ground: where it was", [](float, float) { return 0.0f; }, 20, 20},
      {"in a ditch from 100 to 106 m: 10 m short of its edge",
       [](float, float z) { return z > 100 && z < 106 ? -2.0f : 0.0f; }, 21, 18},
      {"past a ramp up at 60 to 70 m: where it was, on the top",
       [&](float, float z) { return std::clamp(z - 60, 0.0f, 10.0f) * tan15; }, 15, 15},
      {"on that ramp: 10 m short of its foot",
       [&](float, float z) { return std::clamp(z - 60, 0.0f, 10.0f) * tan15; }, 13, 10},
      {"on a bank leaning 20 degrees from 40 to 60 m: before the bank",
       [&](float x, float z) { return z >= 40 && z <= 60 ? x * tan20 : 0.0f; }, 10, 7},
      {"over a hole from 70 to 80 m: 10 m short of it",
       [](float, float z) -> std::optional<float> {
         if (z >= 70 && z <= 80) return std::nullopt;
         return 0.0f;
       },
       15, 11},
      {"past the route's end: its last point", [](float, float) { return 0.0f; }, 99, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(chooseResetPoint(route, c.from, c.ground), c.expected);
  }

  // Hills that are nowhere level: the flattest point within the search, never the start.
  const GroundHeight hills = [](float, float z) { return 3 * std::sin(z / 6); };
  const std::size_t i = chooseResetPoint(route, 28, hills);
  EXPECT_GE(i, 28u - 80 / 5);
  EXPECT_LT(std::fabs(std::cos(route[i].z / 6)), 0.5f) << "at " << route[i].z << " m";
}

}  // namespace
}  // namespace vorn::testing
