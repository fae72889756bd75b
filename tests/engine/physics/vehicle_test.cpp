// The raycast vehicle driven by the runtime's controls: driving, steering, braking, staying
// upright on rough ground, freezing at time scale 0, teleports and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "physics_harness.h"

namespace vorn::test {
namespace {

// Steering toward a point on the ground, as a simple autopilot would.
float steerToward(const Truck& t, Vec3 target) {
  Vec3 p = t.object->position(), f = t.object->forward();
  // Both headings are measured from +Z toward +X, so a positive difference means the target lies
  // to the right. The raw difference can pass half a turn: from 170 to -170 degrees it is -340,
  // which the loops below bring to +20.
  float d = std::atan2(target.x - p.x, target.z - p.z) - std::atan2(f.x, f.z);
  while (d > kPi) d -= 2 * kPi;
  while (d < -kPi) d += 2 * kPi;
  // Full lock from 0.5 rad (about 29 degrees) of error, proportional below that: 0.25 rad gives
  // 0.5.
  return std::fmax(-1.0f, std::fmin(1.0f, d / 0.5f));
}

float yawDegrees(const SceneObject& o) {
  Vec3 f = o.forward();
  // 0 facing +Z, 90 facing +X, within -180 to 180; a vehicle that turns past half a circle changes
  // sign.
  return std::atan2(f.x, f.z) / kDegToRad;
}

// Heading of a wheel's axle, which its spin leaves alone.
float axleYawDegrees(const SceneObject& o) {
  // A wheel spins about this axis, so its forward vector tumbles while this one only follows
  // steering and chassis. At a yaw of 90 degrees right is (0, 0, -1), which gives atan2(1, 0) =
  // 90, the same convention as yawDegrees.
  Vec3 r = o.right();
  return std::atan2(-r.z, r.x) / kDegToRad;
}

TEST(VehicleTest, DrivesStraightOnFlatGroundUpToItsTopSpeed) {
  PhysicsHarness h("physics_flat.json");
  Truck t = Truck::in(h);
  float minUp = 1;
  h.setControls(1, 0, 0);
  // The worst tilt of any frame is kept, because a wobble that recovers would not show in the
  // final pose.
  h.run(12, [&] { minUp = std::fmin(minUp, t.upright()); });
  Vec3 p = t.object->position();
  EXPECT_GT(p.z, 150);
  EXPECT_NEAR(p.x, 0, 0.1f);
  EXPECT_GT(minUp, 0.99f);
  EXPECT_GT(t.vehicle->speed(), t.vehicle->topSpeed - 1);
  // The engine may overshoot its limit only slightly; with the line above, the speed must lie
  // between 1 below and 0.3 above topSpeed.
  EXPECT_LT(t.vehicle->speed(), t.vehicle->topSpeed + 0.3f);
  EXPECT_GT(t.vehicle->forwardSpeed(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(t.vehicle->wheelOnGround(i)) << i;
  // The wheel objects ride on the ground under the chassis, spinning.
  SceneObject& wheel = h.find("Truck/WheelFL");
  EXPECT_NEAR(wheel.position().y, t.vehicle->wheelRadius, 0.05f);
  EXPECT_NEAR(wheel.localPosition().x, -0.95f, 1e-3f);
  Quat before = wheel.localRotation();
  h.steps(1);
  // At 50 rad/s, 10 degrees take about 3.5 ms, so a single step shows the spin clearly.
  EXPECT_GT(angleBetween(before, wheel.localRotation()), 10) << "spins at about 50 rad/s";
}

struct SteerCase {
  const char* name;
  float steer;
  float side;  // sign of the X the truck turns toward
};

class SteerTest : public ::testing::TestWithParam<SteerCase> {};

TEST_P(SteerTest, TurnsTowardTheSideSteered) {
  PhysicsHarness h("physics_flat.json");
  Truck t = Truck::in(h);
  h.setControls(1, 0, 0);
  h.run(2);
  h.setControls(0.6f, 0, GetParam().steer);
  float minUp = 1;
  h.run(1.2, [&] { minUp = std::fmin(minUp, t.upright()); });
  // Multiplying by side folds both directions into one check: a left turn ending at x = -4 gives
  // -4 * -1 = 4.
  EXPECT_GT(t.object->position().x * GetParam().side, 3);
  EXPECT_GT(yawDegrees(*t.object) * GetParam().side, 45);
  EXPECT_GT(minUp, 0.95f);
  EXPECT_NEAR(t.vehicle->steering() * GetParam().side, 0, t.vehicle->steerAngle);
  // The front wheels show the steering, the rear ones do not.
  float frontYaw = axleYawDegrees(h.find("Truck/WheelFL")) - axleYawDegrees(*t.object);
  // Subtracting the chassis heading leaves the wheel's own angle, as the truck itself has turned
  // by more than 45 degrees.
  float rearYaw = axleYawDegrees(h.find("Truck/WheelRL")) - axleYawDegrees(*t.object);
  EXPECT_NEAR(frontYaw, t.vehicle->steering(), 0.5f);
  EXPECT_NEAR(rearYaw, 0, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(BothWays, SteerTest,
                         ::testing::Values(SteerCase{"Right", 1, 1}, SteerCase{"Left", -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleTest, BrakesToAStopThenReverses) {
  PhysicsHarness h("physics_flat.json");
  Truck t = Truck::in(h);
  h.setControls(1, 0, 0);
  h.run(4);
  float v0 = t.vehicle->speed();
  ASSERT_GT(v0, 12);
  float z0 = t.object->position().z;
  h.setControls(0, 1, 0);
  double seconds = 0;
  float minUp = 1;
  // Holding the brake goes on into reverse, so the loop has to end just before standstill for the
  // distance to be a stopping distance. The 10 s limit keeps a truck that never slows from hanging
  // the test.
  while (t.vehicle->forwardSpeed() > 0.3f && seconds < 10) {
    h.run(PhysicsHarness::kFrame);
    seconds += PhysicsHarness::kFrame;
    minUp = std::fmin(minUp, t.upright());
  }
  float distanceToStop = t.object->position().z - z0;
  // Between a hard stop (1.5 g) and a weak one (0.3 g).
  EXPECT_GT(distanceToStop, v0 * v0 / (2 * 1.5f * 9.81f));
  // Stopping distance is v² / (2a): from 15 m/s the two bounds are about 7.6 m and 38 m.
  EXPECT_LT(distanceToStop, v0 * v0 / (2 * 0.3f * 9.81f));
  EXPECT_GT(minUp, 0.97f);
  EXPECT_NEAR(t.object->position().x, 0, 0.2f);
  h.run(3);  // still on the brake: now it backs up, slowly
  EXPECT_LT(t.vehicle->forwardSpeed(), -1);
  // reverseSpeed is a positive magnitude while forwardSpeed is negative when backing up, hence the
  // sign.
  EXPECT_GT(t.vehicle->forwardSpeed(), -t.vehicle->reverseSpeed - 0.3f);
}

TEST(VehicleTest, RollsToAStopWithNoControls) {
  PhysicsHarness h("physics_flat.json");
  Truck t = Truck::in(h);
  h.setControls(1, 0, 0);
  h.run(3);
  h.setControls(0, 0, 0);
  h.run(30);
  EXPECT_LT(t.vehicle->speed(), 0.05f);
  Vec3 parked = t.object->position();
  h.run(2);
  // Low speed alone would not reveal a slow creep, so the parked position is compared again 2 s
  // later.
  EXPECT_LT(distance(parked, t.object->position()), 0.02f);
}

TEST(VehicleTest, FinishDragStopsItEvenOnThrottle) {
  PhysicsHarness h("physics_flat.json");
  Truck t = Truck::in(h);
  h.setControls(1, 0, 0);
  h.run(5);
  ASSERT_GT(t.vehicle->speed(), 15);
  // The throttle stays at 1, so the drag has to overcome the running engine and not just the
  // truck's momentum.
  t.body->setDrag(7.5f);
  h.run(1.5);
  EXPECT_LT(t.vehicle->speed(), 1);
  EXPECT_GT(t.upright(), 0.97f);
}

TEST(VehicleTest, TuningMakesVehiclesDriveDifferently) {
  // Each call builds its own harness, so the runs differ only in the two tuning values.
  auto speedAfter = [](float engineForce, float topSpeed) {
    PhysicsHarness h("physics_flat.json");
    Truck t = Truck::in(h);
    t.vehicle->engineForce = engineForce;
    t.vehicle->topSpeed = topSpeed;
    h.setControls(1, 0, 0);
    h.run(6);
    return t.vehicle->speed();
  };
  // capped shares its engine force with strong, so any difference between those two comes from
  // topSpeed.
  float weak = speedAfter(3000, 40), strong = speedAfter(9000, 40), capped = speedAfter(9000, 10);
  EXPECT_GT(strong, weak * 1.5f);
  EXPECT_NEAR(capped, 10, 0.5f);
}

TEST(VehicleTest, TimeScaleZeroFreezesItAndOneResumes) {
  PhysicsHarness h("physics_flat.json");
  Truck t = Truck::in(h);
  // Some steering keeps the heading changing as well, so the frozen rotation below is a real
  // check.
  h.setControls(1, 0, 0.3f);
  h.run(2);
  h.rt.clock().setTimeScale(0);
  Vec3 p = t.object->position();
  Quat q = t.object->rotation();
  Vec3 wheel = h.find("Truck/WheelFL").position();
  int64_t steps = h.world().stepCount();
  h.run(2);
  EXPECT_EQ(t.object->position(), p);
  EXPECT_EQ(t.object->rotation(), q);
  EXPECT_EQ(h.find("Truck/WheelFL").position(), wheel);
  // The step count shows that the world was not stepped at all, rather than stepped without
  // visible effect.
  EXPECT_EQ(h.world().stepCount(), steps);
  h.rt.clock().setTimeScale(1);
  h.run(0.5);
  // More than 3 m in half a second needs an average above 6 m/s, so the truck must have kept its
  // speed through the freeze.
  EXPECT_GT(distance(t.object->position(), p), 3);
}

TEST(VehicleTest, TeleportPlacesItExactlyAtRest) {
  PhysicsHarness h("physics_flat.json");
  Truck t = Truck::in(h);
  h.setControls(1, 0, 0.5f);
  h.run(3);
  const Vec3 target{20, 1, -10};
  const Quat facingX = Quat::euler({0, 90, 0});
  // The checks that follow run before any further step, so the teleport has to take effect at
  // once, on the object, the body and the wheels.
  t.vehicle->teleport(target, facingX);
  EXPECT_EQ(t.object->position(), target);
  EXPECT_EQ(t.object->rotation(), facingX.normalized());
  EXPECT_EQ(t.body->velocity(), Vec3{});
  EXPECT_EQ(t.vehicle->steering(), 0);
  // Wheels back at their rest positions under the chassis.
  Vec3 wheel = h.find("Truck/WheelFL").localPosition();
  EXPECT_NEAR(wheel.x, -0.95f, 1e-3f);
  EXPECT_NEAR(wheel.y, -0.3f, 1e-3f);
  EXPECT_NEAR(wheel.z, 1.45f, 1e-3f);

  // Throttle and steering from before the teleport are still set and would drive the truck off its
  // target.
  h.setControls(0, 0, 0);
  float minUp = 1;
  h.run(2, [&] { minUp = std::fmin(minUp, t.upright()); });
  Vec3 p = t.object->position();
  // Height is left out because the truck still sinks onto its suspension from y = 1.
  EXPECT_LT(std::hypot(p.x - target.x, p.z - target.z), 0.1f) << "settles where it was put";
  EXPECT_GT(minUp, 0.99f);
  EXPECT_NEAR(yawDegrees(*t.object), 90, 0.5f);
}

TEST(VehicleTest, SettingTheObjectsPoseTeleportsIt) {
  // Game code places the player's vehicle at the level's start pose.
  PhysicsHarness h("physics_flat.json");
  Truck t = Truck::in(h);
  h.setControls(1, 0, 0);
  h.run(3);
  t.object->setPosition({-30, 0.8f, 5});
  t.object->setRotation(Quat::euler({0, 180, 0}));
  // Checked before any frame runs: setting the pose must also drop the speed gained in the 3 s
  // drive.
  EXPECT_EQ(t.body->velocity(), Vec3{});
  h.setControls(1, 0, 0);
  h.run(2);
  EXPECT_LT(t.object->position().z, 0) << "drives off toward its new forward, -Z";
  EXPECT_NEAR(t.object->position().x, -30, 0.3f);
}

TEST(VehicleTest, OnlyTheVisibleVehicleIsDriven) {
  PhysicsHarness h("physics_flat.json");
  Truck t = Truck::in(h);
  t.object->setActive(false);
  h.setControls(1, 0, 0);
  h.run(2);
  // Exactly the starting pose: while inactive the truck ignores gravity as well as the throttle.
  EXPECT_EQ(t.object->position(), (Vec3{0, 1, 0}));
  EXPECT_FALSE(t.vehicle->inWorld());
  t.object->setActive(true);
  h.run(2);
  EXPECT_TRUE(t.vehicle->inWorld());
  EXPECT_GT(t.object->position().z, 4);
}

TEST(VehicleTest, EntersTheFinishOnceAndWheelsIgnoreTriggers) {
  // Drives through a thin trigger layer that only the wheel rays reach, then into the finish.
  auto drive = [](bool layer, std::vector<Vec3>& track, std::vector<std::string>& entered) {
    PhysicsHarness h("physics_flat.json");
    Truck t = Truck::in(h);
    auto* log = t.object->add<EnterLog>();
    // Set before the first frame, so the layer's presence is the only difference between the two
    // drives.
    h.find("WheelLayer").setActive(layer);
    h.setControls(1, 0, 0);
    bool grounded = true;
    h.run(9, [&] {
      track.push_back(t.object->position());
      float z = t.object->position().z;
      // All four wheels must report ground on each frame with the truck between z = 8 and z = 32;
      // one miss clears the flag for good.
      if (z > 8 && z < 32)
        for (int i = 0; i < 4; ++i) grounded = grounded && t.vehicle->wheelOnGround(i);
    });
    EXPECT_TRUE(grounded) << "a wheel lost the ground inside the layer";
    entered = log->triggers;
  };
  std::vector<Vec3> with, without;
  std::vector<std::string> enteredWith, enteredWithout;
  LogCapture capture;
  drive(true, with, enteredWith);
  drive(false, without, enteredWithout);
  ASSERT_EQ(with.size(), without.size());
  // Exact equality on every frame: a wheel ray that hit the trigger even once would alter the
  // suspension and split the tracks. The ASSERT stops at the first frame that differs.
  for (size_t i = 0; i < with.size(); ++i) ASSERT_EQ(with[i], without[i]) << "frame " << i;
  EXPECT_GT(with.back().z, 70);
  // The list holds each entry in order, so this also proves that the finish fired once and that
  // the layer was never reported.
  EXPECT_EQ(enteredWith, std::vector<std::string>{"Finish"});
  EXPECT_TRUE(capture.contains("trigger enter: Truck / Finish"));
}

TEST(VehicleTest, CrossesBumpyTerrainAndTheHillUprightFor20Seconds) {
  PhysicsHarness h("physics_course.json");
  Truck t = Truck::in(h);
  auto* log = t.object->add<EnterLog>();
  // Over the hill (two 15 degree ramps), then laps of the bumpy field, turning both ways.
  const std::vector<Vec3> route{{0, 0, 70},  {-40, 0, 70}, {-40, 0, 15},
                                {40, 0, 15}, {40, 0, -40}, {-40, 0, -40}};
  size_t next = 0;
  // The height extremes start beyond any expected value, so the first frame replaces both.
  float minUp = 1, maxY = -100, minY = 100, leftmost = 0, rightmost = 0;
  double path = 0;
  Vec3 last = t.object->position();
  h.run(20, [&] {
    Vec3 p = t.object->position();
    Vec3 d = route[next] - p;
    // A waypoint counts as reached within 12 m, measured on the ground plane because the route has
    // no heights. The index stops at the last point, so it stays valid for the rest of the run.
    if (std::hypot(d.x, d.z) < 12 && next + 1 < route.size()) ++next;
    // Steering is recomputed every frame, after the waypoint may have advanced, so the truck aims
    // at the new target at once.
    h.setControls(1, 0, steerToward(t, route[next]));
    path += distance(p, last);
    last = p;
    minUp = std::fmin(minUp, t.upright());
    maxY = std::fmax(maxY, p.y);
    minY = std::fmin(minY, p.y);
    leftmost = std::fmin(leftmost, t.vehicle->steering());
    rightmost = std::fmax(rightmost, t.vehicle->steering());
  });
  EXPECT_GT(minUp, 0.8f);
  EXPECT_GT(path, 250);
  EXPECT_GT(maxY, 3.5f) << "went over the deck";
  EXPECT_GT(minY, -0.5f) << "never sank into the terrain";
  // next reaches 4 only after the first four waypoints, which takes the truck over the hill and
  // into turns both ways.
  EXPECT_GT(next, 3u);
  EXPECT_GT(rightmost, 5);
  EXPECT_LT(leftmost, -5);
  EXPECT_EQ(log->triggers, std::vector<std::string>{"Checkpoint"});
}

TEST(VehicleTest, ClimbsA15DegreeRampFromRest) {
  PhysicsHarness h("physics_course.json");
  Truck t = Truck::in(h);
  // Starting at rest denies the truck a run-up, so the engine alone has to carry it up at 0.7
  // throttle.
  t.vehicle->teleport({0, 1, 21}, Quat{});  // at the foot of the ramp
  h.setControls(0.7f, 0, 0);
  float minUp = 1;
  h.run(6, [&] { minUp = std::fmin(minUp, t.upright()); });
  EXPECT_GT(t.object->position().z, 36);
  EXPECT_GT(t.object->position().y, 3.5f) << "on the deck";
  EXPECT_GT(minUp, 0.9f);
}

// Position and orientation bits after a fixed run of inputs in a fresh runtime.
std::vector<float> recordRun() {
  PhysicsHarness h("physics_course.json");
  Truck t = Truck::in(h);
  std::vector<float> out;
  for (int second = 0; second < 12; ++second) {
    float steer = second % 4 < 2 ? 0.7f : -0.5f;
    // Straight for three seconds, then steering alternates in pairs: -0.5 in second 3, 0.7 in 4
    // and 5, -0.5 in 6 and 7. Second 9 swaps throttle for brake, so braking in a turn is covered
    // too.
    h.setControls(second == 9 ? 0 : 1, second == 9 ? 1 : 0, second < 3 ? 0 : steer);
    h.run(1);
    Vec3 p = t.object->position();
    Quat q = t.object->rotation();
    Vec3 w = h.find("Truck/WheelRR").position();
    // Ten floats a second for 12 seconds give 120 values; the wheel is included because its pose
    // depends on suspension and steering as well as the body.
    out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, w.x, w.y, w.z});
  }
  return out;
}

TEST(VehicleTest, SameInputsGiveIdenticalPosesInFreshRuntimes) {
  std::vector<float> a = recordRun(), b = recordRun();
  // The sizes must match first, since memcmp reads a.size() floats from both buffers.
  ASSERT_EQ(a.size(), b.size());
  // Bits are compared rather than values, so even 0 against -0 counts as a difference.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace vorn::test
