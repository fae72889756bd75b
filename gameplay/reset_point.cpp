#include "gameplay/reset_point.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {
namespace {

// Half the length and the width of the patch a vehicle stands on (metres).
constexpr float kHalfLength = 1.8f, kHalfWidth = 1.0f;
// The way ahead is probed this often (metres).
constexpr float kStep = 1.0f;
// Steepness no ground has: where there is none.
constexpr float kNoGround = 90;

float flatDistance(Vec3 a, Vec3 b) {
  return std::hypot(b.x - a.x, b.z - a.z);
}

// The route's heading at point i, seen from above (unit length; +Z for a route of one point).
Vec3 headingAt(const std::vector<Vec3>& route, std::size_t i) {
  const Vec3 a = route[i == route.size() - 1 && i > 0 ? i - 1 : i];
  const Vec3 b = route[i == route.size() - 1 && i > 0 ? i : std::min(i + 1, route.size() - 1)];
  const float len = flatDistance(a, b);
  return len > 0 ? Vec3{(b.x - a.x) / len, 0, (b.z - a.z) / len} : Vec3{0, 0, 1};
}

float degreesOf(float rise, float run) {
  return std::atan2(std::fabs(rise), run) / kDegToRad;
}

// How far point i is from fitting: the steepest of the ground under the vehicle (as an angle
// over `levelDegrees`) and of the way ahead (over `aheadDegrees`); <= 1 fits.
float misfit(const std::vector<Vec3>& route, std::size_t i, const GroundHeight& ground,
             const ResetRoom& room) {
  const Vec3 p = route[i];
  const std::optional<float> h0 = ground(p.x, p.z);
  if (!h0) return kNoGround;
  const Vec3 f = headingAt(route, i), side{f.z, 0, -f.x};
  float under = 0;
  for (float a : {-kHalfLength, kHalfLength})
    for (float b : {-kHalfWidth, kHalfWidth}) {
      const Vec3 q = p + f * a + side * b;
      const std::optional<float> h = ground(q.x, q.z);
      under = std::max(under, h ? degreesOf(*h - *h0, std::hypot(a, b)) : kNoGround);
    }
  // Along the route's polyline from the point, a probe every step.
  float ahead = 0, walked = 0, last = *h0;
  std::size_t seg = i;
  Vec3 at = p;
  while (walked < room.aheadMetres && seg + 1 < route.size()) {
    const float left = flatDistance(at, route[seg + 1]);
    if (left < kStep) {
      at = route[++seg];
      continue;
    }
    const Vec3 dir = (route[seg + 1] - at) * (kStep / left);
    at = at + Vec3{dir.x, 0, dir.z};
    walked += kStep;
    const std::optional<float> h = ground(at.x, at.z);
    ahead = std::max(ahead, h ? degreesOf(*h - last, kStep) : kNoGround);
    if (h) last = *h;
  }
  return std::max(under / room.levelDegrees, ahead / room.aheadDegrees);
}

}  // namespace

std::size_t chooseResetPoint(const std::vector<Vec3>& route, std::size_t from,
                             const GroundHeight& ground, const ResetRoom& room) {
  if (route.empty()) return 0;
  from = std::min(from, route.size() - 1);
  std::size_t best = from;
  float bestMisfit = std::numeric_limits<float>::max(), back = 0;
  for (std::size_t i = from;; --i) {
    const float m = misfit(route, i, ground, room);
    if (m <= 1) return i;
    if (m < bestMisfit) {
      bestMisfit = m;
      best = i;
    }
    if (i == 0) break;
    back += flatDistance(route[i - 1], route[i]);
    if (back > room.searchMetres) break;
  }
  return best;
}

}  // namespace vorn
