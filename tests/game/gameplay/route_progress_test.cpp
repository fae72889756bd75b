// Placing points on a level's route: distance along it, the last point passed, the heading.
#include "gameplay/route_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

// An L: 10 m along +Z, then 10 m along +X.
const std::vector<Vec3> kRoute = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};

TEST(RouteProgress, PlacesAPointOnTheNearestSegment) {
  struct Case {
    Vec3 p;
    float along;
    std::size_t passed;
  };
  const Case cases[] = {
      {{0, 0, -5}, 0, 0},    // behind the start: clamped to it
      {{1, 2, 4}, 4, 0},     // beside the first leg, off the line and above it
      {{0, 0, 10}, 10, 1},   // on the corner: the corner point counts as passed
      {{6, 0, 11}, 16, 1},   // on the second leg
      {{14, 0, 10}, 20, 2},  // past the end: clamped to the finish
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p.x) + "," + std::to_string(c.p.z));
    RoutePlace place = placeOnRoute(kRoute, c.p);
    EXPECT_NEAR(place.along, c.along, 1e-4);
    EXPECT_EQ(place.passed, c.passed);
    EXPECT_NEAR(place.length, 20, 1e-4);
  }
  EXPECT_NEAR(placeOnRoute(kRoute, {14, 0, 10}).fraction(), 1.0f, 1e-6);
}

TEST(RouteProgress, ARouteWithoutSegmentsHasNoLengthAndNoHeading) {
  for (const std::vector<Vec3>& route : {std::vector<Vec3>{}, std::vector<Vec3>{{3, 0, 3}}}) {
    RoutePlace place = placeOnRoute(route, {1, 0, 1});
    EXPECT_EQ(place.length, 0);
    EXPECT_EQ(place.fraction(), 0);
    EXPECT_EQ(routeYawAt(route, 0), 0);
  }
  // Two points in the same place: a segment of length 0 must not divide by zero.
  RoutePlace same = placeOnRoute({{1, 0, 1}, {1, 0, 1}}, {5, 0, 5});
  EXPECT_EQ(same.fraction(), 0);
}

TEST(RouteProgress, HeadingFollowsTheNextSegmentAndTheLastOneAtTheEnd) {
  EXPECT_NEAR(routeYawAt(kRoute, 0), 0, 1e-4);   // along +Z
  EXPECT_NEAR(routeYawAt(kRoute, 1), 90, 1e-4);  // turning toward +X
  EXPECT_NEAR(routeYawAt(kRoute, 2), 90, 1e-4);  // the last point keeps the last heading
  EXPECT_EQ(routeYawAt(kRoute, 7), 0);           // no such point
}

}  // namespace
}  // namespace vorn
