// Where a point stands along a level's route: the distance travelled along the polyline, the last
// route point passed and the way the route heads there. Pure geometry, shared by the HUD's
// progress bar and the reset after a flip.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/math.h"

namespace vorn {

struct RoutePlace {
  float along = 0;         // metres from the first point, measured on the polyline
  float length = 0;        // the whole polyline, metres
  std::size_t passed = 0;  // index of the last point at or behind `along`
  float fraction() const { return length > 0 ? along / length : 0; }
};

// The place on the route nearest to `p` (straight-line distance to each segment). A route of one
// point or none gives a place with length 0.
RoutePlace placeOnRoute(const std::vector<Vec3>& route, Vec3 p);

// Heading of the route at point i as a yaw in degrees (0 along +Z, positive toward +X): toward
// the next point, or from the previous one at the last point.
float routeYawAt(const std::vector<Vec3>& route, std::size_t i);

}  // namespace vorn
