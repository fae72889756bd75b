// A driver for a level's route that plays through the vehicle controls a player has (throttle,
// brake, steer), never by moving the vehicle: pure-pursuit steering toward a point ahead on the
// route (further ahead the faster it goes), speed held toward the route's target speeds, braking
// early for bends and steep descents ahead, reversing out when stuck, and letting go when the
// vehicle lies on its side or roof. One instance per run; step() once per fixed step.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/input.h"

namespace vorn {

class LevelRoute;

// What the driver sees of its vehicle at a step (world frame, metres, m/s).
struct DriverView {
  Vec3 position, forward, up, velocity;
};

// The handling limits the driver plans with (the vehicle's own settings).
struct DriverLimits {
  float steerAngle = 30;        // degrees of full lock when slow
  float highSpeedSteer = 0.4f;  // share of the lock left at topSpeed
  float topSpeed = 22;
  float wheelBase = 2.9f;  // metres between the axles
  // How much faster than the route's target speeds this vehicle is driven where the route is
  // not slowed on purpose (a bridge, a barrier), and its sideways grip against the planned.
  float pace = 1;
  float grip = 1;
};

class Autopilot {
 public:
  enum class State { Driving, Reversing, Flipped };

  Autopilot(std::vector<Vec3> points, std::vector<float> speeds);
  explicit Autopilot(const LevelRoute& route);

  // Bends the line through each of `spots` (the level's pickups) that lies beside the route, no
  // further than `reach` metres off it: the line eases out to the spot, runs through it and eases
  // back over a stretch that is longer the further the spot lies off. Call before the first step.
  void passThrough(const std::vector<Vec3>& spots, float reach);

  // Keeps to the route with the throttle held open and no braking, as a player who never lets
  // off; it still backs out when stuck and eases off well off the line. A measure of a vehicle's
  // pace, not a careful driver.
  void setFullThrottle(bool on) { fullThrottle_ = on; }

  VehicleControls step(const DriverView& view, const DriverLimits& limits, float dt);

  State state() const { return state_; }
  // Times it has backed out after getting stuck.
  int recoveries() const { return recoveries_; }
  // Metres along the route of the vehicle's nearest point on it.
  float progress() const { return progress_; }
  bool hasRoute() const { return points_.size() >= 2; }

  // Tuning, m/s^2: braking the driver plans for, and sideways grip it allows in a bend.
  static constexpr float kPlannedBraking = 4.0f;
  static constexpr float kLateralGrip = 4.5f;

 private:
  void measure();  // along_ from points_
  void locate(Vec3 p);
  Vec3 pointAt(float s) const;  // along the route; past either end it runs straight on
  float speedLimitAhead(float speed, const DriverLimits& l) const;
  VehicleControls drive(const DriverView& v, const DriverLimits& l, float speed);

  std::vector<Vec3> points_;
  std::vector<float> speeds_;
  std::vector<float> along_;  // metres along the route at each point
  std::size_t segment_ = 0;   // segment of the last located point
  float progress_ = 0;
  State state_ = State::Driving;
  float stuckFor_ = 0, reverseFor_ = 0, flippedFor_ = 0;
  float reverseSteer_ = 0;
  // After a back-out the line is shifted sideways for a while, a side further each time, so that
  // an obstacle dead ahead is driven around rather than into again.
  float sideShift_ = 0, sideShiftFor_ = 0;
  float stuckAt_ = -1e9f;  // progress where it last got stuck
  int triesHere_ = 0;      // back-outs at that place
  int recoveries_ = 0;
  bool fullThrottle_ = false;
};

}  // namespace vorn
