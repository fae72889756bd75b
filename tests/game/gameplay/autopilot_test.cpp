// The autopilot's decisions from what it sees, step by step, without a physics world: where it
// steers, when it brakes for what lies ahead, how it backs out when stuck and lets go when flipped.
#include "gameplay/autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorn {
namespace {

constexpr float kDt = 0.02f;

// A route along +Z with one speed, optionally bending or dropping after `straight` metres.
std::vector<Vec3> line(float straight, float bendDegreesPerPoint = 0, float dropPerPoint = 0,
                       int more = 0) {
  std::vector<Vec3> pts;
  for (float z = 0; z <= straight; z += 4) pts.push_back({0, 0, z});
  Vec3 p = pts.back();
  float heading = 0;
  for (int i = 0; i < more; ++i) {
    heading += bendDegreesPerPoint * kDegToRad;
    p = p + Vec3{std::sin(heading) * 4, -dropPerPoint, std::cos(heading) * 4};
    pts.push_back(p);
  }
  return pts;
}

// A straight along +Z with a point every metre, each off the line by up to 10 cm either way (as a
// route traced over uneven ground comes out).
std::vector<Vec3> unevenStraight() {
  std::vector<Vec3> pts;
  for (int i = 0; i <= 300; ++i)
    pts.push_back({0.1f * static_cast<float>((i * 7) % 3 - 1), 0.03f * ((i * 5) % 2), 1.0f * i});
  return pts;
}

// A straight along +Z whose points from `from` to `to` metres sink `depth` metres at the middle,
// as a route traced over the ground dips into a ditch or beneath a bridge's deck.
std::vector<Vec3> dipping(float from, float to, float depth) {
  std::vector<Vec3> pts;
  for (float z = 0; z <= 300; z += 4) {
    float t = z > from && z < to ? (z - from) / (to - from) : 0;
    pts.push_back({0, -depth * std::sin(t * kPi), z});
  }
  return pts;
}

DriverView at(Vec3 p, float speed, Vec3 forward = {0, 0, 1}, Vec3 up = {0, 1, 0}) {
  return {p, forward, up, forward * speed};
}

TEST(Autopilot, SteersTowardTheRouteAhead) {
  struct Case {
    const char* what;
    Vec3 position;
    float wantSign;
  };
  const Case cases[] = {
      {"on the line", {0, 0, 0}, 0},
      {"left of it", {-3, 0, 0}, 1},
      {"right of it", {3, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Autopilot pilot(line(200), {16});
    VehicleControls out = pilot.step(at(c.position, 0), {}, kDt);
    EXPECT_GT(out.throttle, 0.5f) << "from rest it pulls away";
    EXPECT_EQ(out.brake, 0);
    if (c.wantSign == 0) {
      EXPECT_NEAR(out.steer, 0, 1e-3);
    } else {
      EXPECT_GT(out.steer * c.wantSign, 0.1f);
    }
  }
  // A route that turns right ahead is steered into once the vehicle is in the bend.
  Autopilot bend(line(8, 10, 0, 12), {10});
  EXPECT_GT(bend.step(at({0, 0, 8}, 8), {}, kDt).steer, 0.1f);
}

TEST(Autopilot, BrakesAheadOfBendsAndSteepDescentsOnly) {
  struct Case {
    const char* what;
    std::vector<Vec3> route;
    bool brakes;
  };
  const Case cases[] = {
      {"a straight", line(300), false},
      {"a straight of close, uneven points", unevenStraight(), false},
      {"a hairpin 24 m ahead", line(24, 30, 0, 10), true},
      {"a 35% descent 24 m ahead", line(24, 0, 1.4f, 20), true},
      {"a 4% descent 24 m ahead", line(24, 0, 0.16f, 20), false},
      {"a 5 m deep ditch 24 m ahead, 16 m across", dipping(24, 40, 5), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Autopilot pilot(c.route, {18});
    VehicleControls out = pilot.step(at({0, 0, 0}, 17), {}, kDt);
    EXPECT_EQ(out.brake > 0, c.brakes);
    if (c.brakes) {
      EXPECT_EQ(out.throttle, 0);
    }
  }
  // The route's own speeds are held too: slower ahead means braking now.
  std::vector<float> speeds(76, 18);
  for (size_t i = 5; i < speeds.size(); ++i) speeds[i] = 4;  // from 20 m on
  Autopilot slowZone(line(300), speeds);
  EXPECT_GT(slowZone.step(at({0, 0, 0}, 17), {}, kDt).brake, 0);
}

TEST(Autopilot, AFasterVehicleIsDrivenFasterExceptWhereTheRouteIsSlowOnPurpose) {
  DriverLimits faster;
  faster.topSpeed = 40;
  faster.pace = 1.3f;
  // At the route's 14 m/s on a straight: the planned vehicle holds it, the faster one presses on.
  Autopilot a(line(300), {14}), b(line(300), {14});
  EXPECT_LT(a.step(at({0, 0, 0}, 14), {.topSpeed = 40}, kDt).throttle, 0.3f);
  EXPECT_GT(b.step(at({0, 0, 0}, 14), faster, kDt).throttle, 0.9f);
  // Coming up to a walking-pace stretch (a bridge's barrier), both brake for it alike.
  std::vector<float> speeds(76, 14);
  for (size_t i = 3; i < 6; ++i) speeds[i] = 3;
  Autopilot c(line(300), speeds), d(line(300), speeds);
  float planned = c.step(at({0, 0, 0}, 12), {.topSpeed = 40}, kDt).brake;
  EXPECT_GT(planned, 0);
  EXPECT_EQ(d.step(at({0, 0, 0}, 12), faster, kDt).brake, planned);
}

TEST(Autopilot, AtFullThrottleNeverBrakesButStillBacksOut) {
  Autopilot pilot(line(24, 30, 0, 10), {18});
  pilot.setFullThrottle(true);
  VehicleControls out = pilot.step(at({0, 0, 0}, 17), {}, kDt);
  EXPECT_EQ(out.throttle, 1) << "a hairpin ahead, and the throttle stays open";
  EXPECT_EQ(out.brake, 0);
  // Stuck against something: it backs out as the careful driver does.
  for (float t = 0; t < 2.1f; t += kDt) out = pilot.step(at({0, 0, 0}, 0), {}, kDt);
  EXPECT_EQ(pilot.state(), Autopilot::State::Reversing);
  EXPECT_EQ(out.throttle, 0);
  EXPECT_EQ(out.brake, 1);
}

TEST(Autopilot, KeepsItsPlaceOverADeckTheRouteDipsBeneath) {
  // A route traced over a gorge lies 12 m below the deck the vehicle crosses on: its place on the
  // route is where it is over the ground, so it goes on along the deck, neither back to the bank
  // nor off the side.
  Autopilot pilot(dipping(20, 60, 12), {8});
  float last = -1;
  for (float z = 16; z <= 64; z += 2) {
    VehicleControls out = pilot.step(at({0, 0, z}, 8), {}, kDt);
    EXPECT_GT(pilot.progress(), last) << "at " << z << " m";
    EXPECT_NEAR(out.steer, 0, 0.05f) << "at " << z << " m";
    last = pilot.progress();
  }
}

TEST(Autopilot, BacksOutWhenStuckThenDrivesOnAgain) {
  Autopilot pilot(line(8, 12, 0, 10), {12});
  DriverView stuck = at({0, 0, 8}, 0);  // pressing on, going nowhere
  int step = 0;
  for (; step < 200 && pilot.state() == Autopilot::State::Driving; ++step)
    pilot.step(stuck, {}, kDt);
  ASSERT_EQ(pilot.state(), Autopilot::State::Reversing);
  EXPECT_NEAR(step * kDt, 2.0f, 0.05f) << "after two seconds of getting nowhere";
  EXPECT_EQ(pilot.recoveries(), 1);
  VehicleControls back = pilot.step(stuck, {}, kDt);
  EXPECT_EQ(back.brake, 1) << "the brake pedal reverses a stopped vehicle";
  EXPECT_EQ(back.throttle, 0);
  EXPECT_LT(back.steer, 0) << "wheels the other way, so the nose swings toward the bend";
  int reversing = 1;
  for (; reversing < 200 && pilot.state() == Autopilot::State::Reversing; ++reversing)
    pilot.step(at({0, 0, 7}, -2), {}, kDt);
  EXPECT_EQ(pilot.state(), Autopilot::State::Driving);
  EXPECT_NEAR(reversing * kDt, 2.0f, 0.05f);
  EXPECT_GT(pilot.step(at({0, 0, 7}, 0), {}, kDt).throttle, 0);
  // Stuck at the same place again: it tries the other side.
  for (int i = 0; i < 200 && pilot.state() == Autopilot::State::Driving; ++i)
    pilot.step(at({0, 0, 7}, 0), {}, kDt);
  ASSERT_EQ(pilot.state(), Autopilot::State::Reversing);
  EXPECT_GT(pilot.step(stuck, {}, kDt).steer, 0);
  EXPECT_EQ(pilot.recoveries(), 2);
}

TEST(Autopilot, LetsGoOnItsRoofAndResumesUpright) {
  Autopilot pilot(line(200), {16});
  DriverView roof = at({0, 0, 10}, 0, {0, 0, 1}, {0, -1, 0});
  for (int i = 0; i < 49; ++i) pilot.step(roof, {}, kDt);
  EXPECT_EQ(pilot.state(), Autopilot::State::Driving) << "a moment upside down is a bump";
  for (int i = 0; i < 5; ++i) pilot.step(roof, {}, kDt);
  EXPECT_EQ(pilot.state(), Autopilot::State::Flipped);
  EXPECT_EQ(pilot.step(roof, {}, kDt), VehicleControls{});
  pilot.step(at({0, 0, 10}, 0), {}, kDt);
  EXPECT_EQ(pilot.state(), Autopilot::State::Driving);
}

// Drives `pilot` with a simple car (steady 8 m/s, front-wheel steering, no slip) from the route's
// start for `seconds`, and gives the car's closest pass (metres) to each of `spots`.
std::vector<float> closestPasses(Autopilot& pilot, const std::vector<Vec3>& spots, float seconds) {
  const DriverLimits limits;
  const float speed = 8;
  Vec3 p{0, 0, 0};
  float yaw = 0;
  std::vector<float> closest(spots.size(), 1e9f);
  for (float t = 0; t < seconds; t += kDt) {
    Vec3 forward{std::sin(yaw), 0, std::cos(yaw)};
    VehicleControls c = pilot.step(at(p, speed, forward), limits, kDt);
    float lock = limits.steerAngle * (1 + (limits.highSpeedSteer - 1) * speed / limits.topSpeed);
    yaw += speed * std::tan(c.steer * lock * kDegToRad) / limits.wheelBase * kDt;
    p = p + forward * (speed * kDt);
    for (size_t i = 0; i < spots.size(); ++i)
      closest[i] = std::min(closest[i], std::hypot(p.x - spots[i].x, p.z - spots[i].z));
  }
  return closest;
}

TEST(Autopilot, DrivesThroughThePickupsBesideItsRoute) {
  // Either side of the straight, one on it just after one beside it, and one too far off to go for.
  const std::vector<Vec3> spots{{7, 1, 80},   {0, 1, 100},  {-9, 1, 160},
                                {-9, 1, 172}, {30, 1, 230}, {0, 1, 280}};
  Autopilot pilot(line(300), {8});
  pilot.passThrough(spots, 13);
  std::vector<float> closest = closestPasses(pilot, spots, 36);
  EXPECT_LT(closest[0], 1.0f) << "beside the route, to its right";
  EXPECT_LT(closest[1], 1.0f) << "on the route, just after one beside it";
  EXPECT_LT(closest[2], 1.0f) << "beside it, to its left";
  EXPECT_LT(closest[3], 1.0f) << "a second one close behind";
  EXPECT_GT(closest[4], 29.0f) << "too far off the route";
  EXPECT_LT(closest[5], 0.5f) << "back on the route after the last";

  // Without spots the line is the route's.
  Autopilot plain(line(300), {8});
  plain.passThrough({}, 13);
  EXPECT_GT(closestPasses(plain, spots, 36)[0], 6.5f);
}

TEST(Autopilot, WithoutARouteDoesNothing) {
  Autopilot none({}, {});
  Autopilot one({{0, 0, 0}}, {10});
  EXPECT_EQ(none.step(at({0, 0, 0}, 0), {}, kDt), VehicleControls{});
  EXPECT_EQ(one.step(at({0, 0, 0}, 0), {}, kDt), VehicleControls{});
  EXPECT_FALSE(none.hasRoute());
}

}  // namespace
}  // namespace vorn
