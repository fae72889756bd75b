#include "gameplay/autopilot.h"

#include <algorithm>
#include <cmath>

#include "gameplay/level_route.h"

namespace vorn {
namespace {

// Stuck: pressing on at under this speed (m/s) for this long (s) starts a back-out of this long.
constexpr float kStuckSpeed = 0.6f;
constexpr float kStuckSeconds = 2.0f;
constexpr float kReverseSeconds = 2.0f;
// After a back-out the line is shifted sideways by this (metres, more on later tries at the same
// place) until the vehicle is this far past the place (or this long has gone), slowly.
constexpr float kSideShift = 2.5f;
constexpr float kPastStuck = 8.0f;
constexpr float kSideShiftSeconds = 12.0f;
constexpr float kShiftedSpeed = 5.0f;
// Flipped: the roof no higher than this share of upright for this long lets go of the controls.
constexpr float kFlippedUp = 0.35f;
constexpr float kUprightAgain = 0.7f;
constexpr float kFlippedSeconds = 1.0f;
// A located point further than this from the last one is searched for along the whole route (the
// vehicle was put somewhere else).
constexpr float kLostDistance = 30.0f;
// Bends and slopes are read over this many metres before and after a point.
constexpr float kBendSpan = 6.0f;
// A drop that is back up within this many metres is a ditch, not a slope.
constexpr float kDitchSpan = 30.0f;
// A spot beside the route is driven through on a line that runs beside it for this many metres
// either side of the spot, and eases out and back over this many metres per metre off the route
// (at least the minimum) before and after.
constexpr float kDetourHold = 4.0f;
constexpr float kDetourEasePerMetre = 3.0f;
constexpr float kDetourEaseMin = 14.0f;
// A route's target speed up to this (m/s) is a slow stretch on purpose, driven as it stands.
constexpr float kHeldSpeed = 8.5f;
// Closer to the route than this, a spot is on the line already.
constexpr float kOnTheLine = 0.75f;

float flat(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

float clampf(float v, float lo, float hi) {
  return std::min(hi, std::max(lo, v));
}

// Heading change (radians, 0..pi) between two horizontal directions.
float turnBetween(Vec3 a, Vec3 b) {
  float ha = std::atan2(a.x, a.z), hb = std::atan2(b.x, b.z);
  float d = std::fabs(hb - ha);
  return d > kPi ? 2 * kPi - d : d;
}

}  // namespace

Autopilot::Autopilot(std::vector<Vec3> points, std::vector<float> speeds)
    : points_(std::move(points)), speeds_(std::move(speeds)) {
  measure();
  // One speed per point; a missing one reads as the last given, none at all as a gentle 10 m/s.
  if (speeds_.empty()) speeds_.push_back(10.0f);
  speeds_.resize(points_.size(), speeds_.back());
}

Autopilot::Autopilot(const LevelRoute& route) : Autopilot(route.Points, route.Speeds) {}

void Autopilot::measure() {
  along_.assign(points_.size(), 0.0f);
  for (std::size_t i = 1; i < points_.size(); ++i)
    along_[i] = along_[i - 1] + distance(points_[i - 1], points_[i]);
}

void Autopilot::passThrough(const std::vector<Vec3>& spots, float reach) {
  const std::size_t n = points_.size();
  if (n < 2) return;
  // Each spot in reach as metres along the route and metres to its right (0 for a spot on the
  // line already, which the bent line must still pass through), in the route's order.
  struct Spot {
    float station, side;
  };
  std::vector<Spot> on;
  for (Vec3 spot : spots) {
    float best = 1e30f, station = 0, sign = 1;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      Vec3 a = points_[i], ab = points_[i + 1] - a, ap = spot - a;
      float len2 = ab.x * ab.x + ab.z * ab.z;
      if (len2 <= 0) continue;
      float t = clampf((ap.x * ab.x + ap.z * ab.z) / len2, 0, 1);
      float d = flat(spot, a + ab * t);
      if (d < best) {
        best = d;
        station = along_[i] + t * (along_[i + 1] - along_[i]);
        sign = ap.x * ab.z - ap.z * ab.x >= 0 ? 1.0f : -1.0f;  // the route's right is (dz, -dx)
      }
    }
    if (best <= reach) on.push_back({station, best < kOnTheLine ? 0.0f : sign * best});
  }
  std::sort(on.begin(), on.end(), [](Spot a, Spot b) { return a.station < b.station; });
  auto ease = [](float side) {
    return std::max(kDetourEaseMin, kDetourEasePerMetre * std::fabs(side));
  };
  // From a to b over [from, to], smoothly.
  auto blend = [](float a, float b, float from, float to, float s) {
    float t = to > from ? clampf((s - from) / (to - from), 0, 1) : 1;
    return a + (b - a) * 0.5f * (1 - std::cos(kPi * t));
  };
  auto shiftAt = [&](float s) {
    for (std::size_t k = 0; k < on.size(); ++k) {
      const Spot& here = on[k];
      // The stretch held beside this spot, shortened where the next or last spot is close.
      float holdFrom = here.station - kDetourHold, holdTo = here.station + kDetourHold;
      if (k > 0) holdFrom = std::max(holdFrom, 0.5f * (on[k - 1].station + here.station));
      if (k + 1 < on.size()) holdTo = std::min(holdTo, 0.5f * (here.station + on[k + 1].station));
      if (s < holdFrom) {
        if (k == 0) return blend(0, here.side, holdFrom - ease(here.side), holdFrom, s);
        return 0.0f;  // handled by the gap after the spot before
      }
      if (s <= holdTo) return here.side;
      if (k + 1 == on.size()) return blend(here.side, 0, holdTo, holdTo + ease(here.side), s);
      const Spot& next = on[k + 1];
      float nextFrom = std::max(next.station - kDetourHold, 0.5f * (here.station + next.station));
      if (s >= nextFrom) continue;
      // Between the two: straight across when the gap is short, else out to the route and back.
      if (nextFrom - holdTo < ease(here.side) + ease(next.side))
        return blend(here.side, next.side, holdTo, nextFrom, s);
      if (s < holdTo + ease(here.side))
        return blend(here.side, 0, holdTo, holdTo + ease(here.side), s);
      return blend(0, next.side, nextFrom - ease(next.side), nextFrom, s);
    }
    return 0.0f;
  };
  std::vector<Vec3> bent = points_;
  for (std::size_t i = 0; i < n; ++i) {
    float shift = shiftAt(along_[i]);
    if (shift == 0) continue;
    Vec3 along = points_[std::min(i + 1, n - 1)] - points_[i > 0 ? i - 1 : 0];
    bent[i] = points_[i] + normalize(Vec3{along.z, 0, -along.x}) * shift;
  }
  points_ = std::move(bent);
  measure();
}

void Autopilot::locate(Vec3 p) {
  if (points_.size() < 2) return;
  const std::size_t last = points_.size() - 2;
  auto search = [&](std::size_t from, std::size_t to, float& best) {
    std::size_t at = segment_;
    float along = progress_;
    best = 1e30f;
    for (std::size_t i = from; i <= to; ++i) {
      Vec3 a = points_[i], b = points_[i + 1];
      // Over the ground, heights aside: a route traced over a gorge dips beneath the deck the
      // vehicle crosses on.
      Vec3 ab = b - a, ap = p - a;
      float len2 = ab.x * ab.x + ab.z * ab.z;
      float t = len2 > 0 ? clampf((ap.x * ab.x + ap.z * ab.z) / len2, 0, 1) : 0;
      float d = flat(p, a + ab * t);
      if (d < best) {
        best = d;
        at = i;
        along = along_[i] + t * (along_[i + 1] - along_[i]);
      }
    }
    segment_ = at;
    progress_ = along;
  };
  float best = 0;
  // Near the last place first: a route that passes close to itself is not cut short.
  search(segment_ > 3 ? segment_ - 3 : 0, std::min(last, segment_ + 25), best);
  if (best > kLostDistance) search(0, last, best);
}

Vec3 Autopilot::pointAt(float s) const {
  const std::size_t n = points_.size();
  if (s <= 0) return points_[0] + normalize(points_[1] - points_[0]) * s;
  if (s >= along_[n - 1])
    return points_[n - 1] + normalize(points_[n - 1] - points_[n - 2]) * (s - along_[n - 1]);
  std::size_t i = static_cast<std::size_t>(std::upper_bound(along_.begin(), along_.end(), s) -
                                           along_.begin() - 1);
  float len = along_[i + 1] - along_[i];
  return lerp(points_[i], points_[i + 1], len > 0 ? (s - along_[i]) / len : 0);
}

float Autopilot::speedLimitAhead(float speed, const DriverLimits& l) const {
  const std::size_t n = points_.size();
  const float a = kPlannedBraking;
  // Far enough ahead to stop from this speed, and a margin.
  float horizon = progress_ + speed * speed / (2 * a) + 12;
  float limit = 1e30f;
  for (std::size_t i = segment_; i < n && along_[i] <= horizon; ++i) {
    // A route slowed on purpose is held at its speed by every vehicle.
    float v = speeds_[i] > kHeldSpeed ? speeds_[i] * l.pace : speeds_[i];
    // The road around the point, a few metres either way, so that closely spaced or slightly
    // uneven points read as the bend and the slope they make together.
    // As far back as ahead, so that a short stretch on one side reads no false bend.
    float reach = std::min({kBendSpan, along_[i], along_[n - 1] - along_[i]});
    std::size_t back = i, fwd = i;
    while (back > 0 && along_[i] - along_[back] < reach) --back;
    while (fwd + 1 < n && along_[fwd] - along_[i] < reach) ++fwd;
    if (reach >= kBendSpan / 2 && back < i && fwd > i) {
      Vec3 in = points_[i] - points_[back], out = points_[fwd] - points_[i];
      float span = 0.5f * (flat(points_[i], points_[back]) + flat(points_[fwd], points_[i]));
      float curvature = span > 0 ? turnBetween(in, out) / span : 0;
      if (curvature > 1e-4f) v = std::min(v, std::sqrt(kLateralGrip * l.grip / curvature));
    }
    if (fwd > i && reach >= kBendSpan / 2) {
      // A steep descent: the steeper, the slower, so that the brakes still hold it.
      float run = flat(points_[fwd], points_[i]);
      float grade = run > 0.1f ? (points_[fwd].y - points_[i].y) / run : 0;
      // A ditch that climbs out again within a few bends' span is no descent to brake for: a
      // ramp before it wants speed to clear it, and creeping in noses the vehicle over.
      std::size_t far = fwd;
      while (far + 1 < n && along_[far] - along_[i] < kDitchSpan) ++far;
      float farRun = flat(points_[far], points_[i]);
      if (far > fwd && farRun > 0.1f && along_[far] - along_[i] >= kDitchSpan)
        grade = std::max(grade, (points_[far].y - points_[i].y) / farRun);
      if (grade < -0.08f) v = std::min(v, std::max(6.0f, 14.0f - 40.0f * (-grade - 0.08f)));
    }
    float d = std::max(0.0f, along_[i] - progress_);
    limit = std::min(limit, std::sqrt(v * v + 2 * a * d));
  }
  return limit;
}

VehicleControls Autopilot::drive(const DriverView& v, const DriverLimits& l, float vf) {
  VehicleControls c;
  float speed = std::fabs(vf);
  float lookahead = clampf(5 + 0.5f * speed, 5, 22);
  Vec3 right = normalize(cross(v.up, v.forward));
  Vec3 ahead = pointAt(progress_ + lookahead);
  if (sideShiftFor_ > 0) {
    Vec3 along = pointAt(progress_ + lookahead + 1) - ahead;
    Vec3 side = normalize(Vec3{along.z, 0, -along.x});  // the route's right
    ahead += side * sideShift_;
  }
  Vec3 to = ahead - v.position;
  float x = dot(to, right), z = dot(to, normalize(v.forward));
  float alpha = std::atan2(x, z);
  float reach = std::max(1.0f, std::hypot(x, z));
  // Pure pursuit: the arc through the target point, as a front-wheel angle.
  float wheel = std::atan(2 * l.wheelBase * std::sin(alpha) / reach) / kDegToRad;
  float top = std::max(l.topSpeed, 0.1f);
  float lock = l.steerAngle * (1 + (l.highSpeedSteer - 1) * std::min(1.0f, speed / top));
  c.steer = std::fabs(alpha) > kPi / 2 ? (alpha > 0 ? 1.0f : -1.0f)
                                       : clampf(lock > 0 ? wheel / lock : 0, -1, 1);

  float target = std::min(speedLimitAhead(speed, l), 0.95f * top);
  if (sideShiftFor_ > 0) target = std::min(target, kShiftedSpeed);
  if (std::fabs(alpha) > 0.5f) target = std::min(target, 6.0f);  // well off the line: slowly
  float err = target - vf;
  if (fullThrottle_ && sideShiftFor_ <= 0 && std::fabs(alpha) <= 0.5f) {
    c.throttle = 1;
  } else if (err >= -0.5f) {
    c.throttle = clampf(0.25f + 0.35f * err, 0, 1);
  } else if (err < -1.5f && vf > 1.5f) {
    // Only while rolling forward: the brake pedal reverses a vehicle that has stopped.
    c.brake = clampf(-0.25f * err, 0.1f, 1);
  }
  return c;
}

VehicleControls Autopilot::step(const DriverView& v, const DriverLimits& l, float dt) {
  if (points_.size() < 2) return {};
  locate(v.position);
  float vf = dot(v.velocity, normalize(v.forward));

  float up = v.up.y;
  flippedFor_ = up < kFlippedUp ? flippedFor_ + dt : 0;
  if (state_ == State::Flipped) {
    if (up < kUprightAgain) return {};
    state_ = State::Driving;
    stuckFor_ = 0;
  } else if (flippedFor_ >= kFlippedSeconds) {
    state_ = State::Flipped;
    return {};
  }

  if (state_ == State::Reversing) {
    reverseFor_ += dt;
    if (reverseFor_ < kReverseSeconds) {
      VehicleControls c;
      c.brake = 1;  // below creep speed the brake pedal drives backwards
      c.steer = reverseSteer_;
      return c;
    }
    state_ = State::Driving;
    stuckFor_ = 0;
    sideShiftFor_ = kSideShiftSeconds;
  }

  if (sideShiftFor_ > 0) sideShiftFor_ = progress_ > stuckAt_ + kPastStuck ? 0 : sideShiftFor_ - dt;
  VehicleControls c = drive(v, l, vf);
  stuckFor_ = c.throttle > 0.2f && vf < kStuckSpeed ? stuckFor_ + dt : 0;
  if (stuckFor_ >= kStuckSeconds) {
    // Pick a side to pass on: first the way it was steering, then the other way each time it
    // sticks at the same place again, a little wider every second try. Back out with the
    // wheels turned the other way, so that the nose swings toward that side.
    triesHere_ = std::fabs(progress_ - stuckAt_) < 5 ? triesHere_ + 1 : 0;
    stuckAt_ = triesHere_ > 0 ? stuckAt_ : progress_;
    float first = c.steer < -0.1f ? -1.0f : 1.0f;
    float side = triesHere_ % 2 == 0 ? first : -first;
    sideShift_ = side * kSideShift * (1 + 0.4f * static_cast<float>(triesHere_ / 2));
    state_ = State::Reversing;
    reverseFor_ = 0;
    reverseSteer_ = -side;
    ++recoveries_;
    VehicleControls r;
    r.brake = 1;
    r.steer = reverseSteer_;
    return r;
  }
  return c;
}

}  // namespace vorn
