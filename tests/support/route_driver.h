// A plain test driver for a level's route: full throttle, steering after a point a little ahead
// on the route, backing out when it is stuck. It is what a player holding the pedal and steering
// does, not a racing line: tests use it to show that a level can be driven from start to finish.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/vehicle.h"
#include "engine/scene/scene_object.h"
#include "gameplay/level_route.h"

namespace vorn::testing {

class RouteDriver {
 public:
  explicit RouteDriver(const LevelRoute& route) : route_(route) {}

  // Brake when faster than the route's target speed by this much (m/s); a large value never does.
  float brakeAbove = 1e9f;

  VehicleControls step(const SceneObject& body, const Vehicle& car, double dt) {
    const auto& p = route_.Points;
    Vec3 pos = body.position();
    // The nearest segment, looking a little back and well ahead of the last one.
    size_t best = next_;
    float bestD = 1e30f;
    size_t from = next_ > 3 ? next_ - 3 : 0, to = std::min(p.size() - 1, next_ + 40);
    for (size_t i = from; i < to; ++i) {
      float d = flatDistanceToSegment(pos, p[i], p[i + 1]);
      if (d < bestD) {
        bestD = d;
        best = i;
      }
    }
    next_ = best;
    float speed = car.speed();
    float ahead = std::max(9.0f, speed * 0.9f);
    Vec3 target = p.back();
    float walked = flat(p[best + 1] - pos);
    for (size_t i = best + 1; i < p.size(); ++i) {
      target = p[i];
      if (walked >= ahead) break;
      if (i + 1 < p.size()) walked += flat(p[i + 1] - p[i]);
    }
    Vec3 fwd = body.rotation() * Vec3{0, 0, 1};
    Vec3 d = target - pos;
    float cross = fwd.z * d.x - fwd.x * d.z, dot = fwd.x * d.x + fwd.z * d.z;
    float angle = std::atan2(cross, dot) / kDegToRad;
    VehicleControls c;
    c.steer = std::clamp(angle / 20.0f, -1.0f, 1.0f);
    // Stuck: back out a little with the wheels turned the other way, then go on.
    stuck_ = speed < 0.4f ? stuck_ + dt : 0;
    if (stuck_ > 2.5) reversing_ = 1.5;
    if (reversing_ > 0) {
      reversing_ -= dt;
      stuck_ = 0;
      c.brake = 1;
      c.steer = -c.steer;
      return c;
    }
    if (speed > route_.speedAt(best) + brakeAbove)
      c.brake = 1;
    else
      c.throttle = 1;
    return c;
  }

  size_t segment() const { return next_; }

  static float flat(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
  static float flatDistanceToSegment(Vec3 q, Vec3 a, Vec3 b) {
    float abx = b.x - a.x, abz = b.z - a.z, l2 = abx * abx + abz * abz;
    float t = l2 > 0 ? std::clamp(((q.x - a.x) * abx + (q.z - a.z) * abz) / l2, 0.0f, 1.0f) : 0.0f;
    return flat(Vec3{q.x - (a.x + abx * t), 0, q.z - (a.z + abz * t)});
  }

 private:
  const LevelRoute& route_;
  size_t next_ = 0;
  double stuck_ = 0, reversing_ = 0;
};

}  // namespace vorn::testing
