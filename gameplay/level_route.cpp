/*
 * Answers read-only queries on a route's points, speeds and ground limits.
 */
#include "gameplay/level_route.h"

#include <cmath>

namespace vorn {

float LevelRoute::speedAt(std::size_t i) const {
  if (Speeds.empty()) return 0.0f;
  // With speeds 8 and 12, point 5 reads 12.
  return i < Speeds.size() ? Speeds[i] : Speeds.back();
}

float LevelRoute::length() const {
  float total = 0.0f;
  for (std::size_t i = 1; i < Points.size(); ++i) {
    Vec3 d = Points[i] - Points[i - 1];
    total += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  }
  return total;
}

bool LevelRoute::inBounds(Vec3 p) const {
  if (Bounds.size() < 4) return true;
  // The edges themselves count as inside; height is ignored.
  return p.x >= Bounds[0] && p.z >= Bounds[1] && p.x <= Bounds[2] && p.z <= Bounds[3];
}

}  // namespace vorn
