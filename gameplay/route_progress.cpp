/*
 * Projects a point onto each segment of a polyline, keeps the nearest hit, and takes headings from
 * segment directions.
 */
#include "gameplay/route_progress.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

RoutePlace placeOnRoute(const std::vector<Vec3>& route, Vec3 p) {
  RoutePlace best;
  if (route.size() < 2) return best;
  float start = 0, nearest = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i + 1 < route.size(); ++i) {
    const Vec3 a = route[i], ab = route[i + 1] - a;
    const float len2 = dot(ab, ab), len = std::sqrt(len2);
    // Clamped to the segment's ends; two equal points give t = 0 instead of a division by zero.
    const float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = distance(p, a + ab * t);
    // Ties go to the later segment, so that a point on a joint counts as passed.
    if (d <= nearest) {
      nearest = d;
      // With points at z 0, 10 and 30 and p at z 15, t is 0.25 and along is 10 + 0.25 * 20 = 15.
      best.along = start + t * len;
      best.passed = t >= 1.0f ? i + 1 : i;
    }
    start += len;
  }
  best.length = start;
  return best;
}

float routeYawAt(const std::vector<Vec3>& route, std::size_t i) {
  if (route.size() < 2 || i >= route.size()) return 0;
  const Vec3 d = i + 1 < route.size() ? route[i + 1] - route[i] : route[i] - route[i - 1];
  return std::atan2(d.x, d.z) / kDegToRad;
}

}  // namespace vorn
