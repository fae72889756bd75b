// Drawing between fixed steps: where the physics world says a body and a vehicle's wheels are to
// be drawn for frames that land part-way to the next step, while game code keeps reading the poses
// of the last step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics_harness.h"

namespace vorn::test {
namespace {

struct Drawn {
  bool ok = false;
  Vec3 position;
  Quat rotation;
};

Drawn drawn(PhysicsHarness& h, const SceneObject& o) {
  Drawn d;
  d.ok = h.world().drawPose(o, static_cast<float>(h.rt.clock().stepFraction()), d.position,
                            d.rotation);
  return d;
}

// A box gliding along +X at `speed` m/s and turning about Y at `spin` rad/s, with nothing to slow
// it, starting on a step boundary.
class Glider {
 public:
  static constexpr float kSpeed = 6, kSpin = 5;

  explicit Glider(PhysicsHarness& h) : o(h.box("Glider", {0, 5, 0}, {1, 1, 1}, 1)) {
    body = o.getComponent<RigidBody>();
    body->useGravity = false;
    body->drag = 0;
    body->angularDrag = 0;
    h.steps(1);  // the body takes part from its first step
    body->setVelocity({kSpeed, 0, 0});
    body->setAngularVelocity({0, kSpin, 0});
    h.steps(2);
  }
  SceneObject& o;
  RigidBody* body;
};

TEST(Interpolation, ConstantMotionIsDrawnPartWayThroughTheStepAndGameCodeSeesTheStep) {
  PhysicsHarness h;
  Glider g(h);
  const float stepDist = Glider::kSpeed * 0.02f;
  const float stepTurn = Glider::kSpin * 0.02f / kDegToRad;
  Vec3 stepPos = g.o.position();
  Quat stepRot = g.o.rotation();
  int64_t steps = h.world().stepCount();
  // Three frames of a quarter step each: none holds a step.
  for (float fraction : {0.25f, 0.5f, 0.75f}) {
    h.rt.frame(0.005);
    SCOPED_TRACE(fraction);
    ASSERT_EQ(h.world().stepCount(), steps);
    EXPECT_NEAR(h.rt.clock().stepFraction(), fraction, 1e-9);
    Drawn d = drawn(h, g.o);
    ASSERT_TRUE(d.ok);
    // A step behind the simulation, `fraction` of the way from the step before.
    EXPECT_NEAR(d.position.x, stepPos.x - stepDist * (1 - fraction), 1e-4f);
    EXPECT_NEAR(d.position.y, stepPos.y, 1e-5f);
    EXPECT_NEAR(angleBetween(d.rotation, stepRot), stepTurn * (1 - fraction), 0.02f);
    // Game code reads the pose of the last step, untouched by drawing.
    EXPECT_EQ(g.o.position(), stepPos);
    EXPECT_EQ(g.o.rotation(), stepRot);
  }
  // The frame that completes the step: the body is drawn where that step began.
  h.rt.frame(0.005);
  EXPECT_EQ(h.world().stepCount(), steps + 1);
  EXPECT_NEAR(g.o.position().x, stepPos.x + stepDist, 1e-4f);
  EXPECT_NEAR(drawn(h, g.o).position.x, stepPos.x, 1e-4f);
}

struct RateCase {
  int hz;
  int fewestSteps, mostSteps;  // per frame, without interpolation
};

TEST(Interpolation, DrawnMotionAdvancesEvenlyAtAnyFrameRate) {
  const RateCase cases[] = {{60, 0, 1}, {75, 0, 1}, {144, 0, 1}, {30, 1, 2}};
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.hz);
    PhysicsHarness h;
    Glider g(h);
    const double frame = 1.0 / c.hz;
    const float perFrame = Glider::kSpeed * static_cast<float>(frame);
    float lastDrawn = drawn(h, g.o).position.x, lastReal = g.o.position().x;
    float worstDrawn = 0, fewest = 1e9f, most = 0;
    for (int i = 0; i < 2 * c.hz; ++i) {
      h.rt.frame(frame);
      Drawn d = drawn(h, g.o);
      ASSERT_TRUE(d.ok);
      worstDrawn = std::max(worstDrawn, std::fabs(d.position.x - lastDrawn - perFrame));
      float realJump = g.o.position().x - lastReal;
      fewest = std::min(fewest, realJump);
      most = std::max(most, realJump);
      lastDrawn = d.position.x;
      lastReal = g.o.position().x;
    }
    // The step poses lurch by whole steps; what is drawn moves the same distance every frame.
    const float stepDist = Glider::kSpeed * 0.02f;
    EXPECT_NEAR(fewest, stepDist * static_cast<float>(c.fewestSteps), 1e-3f);
    EXPECT_NEAR(most, stepDist * static_cast<float>(c.mostSteps), 1e-3f);
    EXPECT_LT(worstDrawn, 1e-3f);
  }
}

TEST(Interpolation, ATeleportIsDrawnAtItsTargetAtOnce) {
  PhysicsHarness h;
  Glider g(h);
  h.rt.frame(0.01);  // half-way to the next step
  const Vec3 target{-40, 3, 25};
  g.o.setPosition(target);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    Drawn d = drawn(h, g.o);
    ASSERT_TRUE(d.ok);
    // Never anywhere on the way from where it was: the teleport stopped it there.
    EXPECT_LT(distance(d.position, target), 1e-4f);
    h.rt.frame(0.01);
  }
  // Moved by something that is not a step nor a teleport: drawn where it stands.
  g.o.setWorldPoseSilently({7, 7, 7}, Quat{});
  EXPECT_FALSE(drawn(h, g.o).ok);
}

TEST(Interpolation, TimeScaleZeroHoldsTheDrawnPose) {
  PhysicsHarness h;
  Glider g(h);
  h.rt.frame(0.013);
  Drawn before = drawn(h, g.o);
  double fraction = h.rt.clock().stepFraction();
  int64_t steps = h.world().stepCount();
  h.rt.clock().setTimeScale(0);
  for (int i = 0; i < 30; ++i) {
    h.rt.frame(1.0 / 60);
    Drawn d = drawn(h, g.o);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.position, before.position);
    EXPECT_EQ(d.rotation, before.rotation);
  }
  EXPECT_EQ(h.rt.clock().stepFraction(), fraction);
  EXPECT_EQ(h.world().stepCount(), steps);
  // Time again: the motion goes on from there without a jump.
  h.rt.clock().setTimeScale(1);
  h.rt.frame(0.002);
  EXPECT_NEAR(drawn(h, g.o).position.x, before.position.x + Glider::kSpeed * 0.002f, 1e-4f);
}

// Rotation of `q` seen in the frame of `chassis`, and the wheel's position there.
struct OnChassis {
  Vec3 position;
  Quat rotation;
};
OnChassis onChassis(Vec3 chassisPos, Quat chassisRot, Vec3 p, Quat q) {
  Quat inv = chassisRot.conjugate();
  return {inv * (p - chassisPos), (inv * q).normalized()};
}

TEST(Interpolation, WheelsAreDrawnOnTheDrawnChassisTurningTheWayTheyRoll) {
  PhysicsHarness h("physics_flat.json");
  Truck t = Truck::in(h);
  SceneObject& wheel = h.find("Truck/WheelRL");
  h.setControls(1, 0, 0);
  h.run(1.5);
  ASSERT_EQ(h.rt.clock().stepFraction(), 0) << "1.5 s is 75 whole steps";
  h.steps(1);
  OnChassis before =
      onChassis(t.object->position(), t.object->rotation(), wheel.position(), wheel.rotation());
  h.steps(1);
  OnChassis after =
      onChassis(t.object->position(), t.object->rotation(), wheel.position(), wheel.rotation());
  float spin = angleBetween(before.rotation, after.rotation);
  ASSERT_GT(spin, 10) << "rolling at speed";
  h.rt.frame(0.01);  // half a step on
  Drawn chassis = drawn(h, *t.object), w = drawn(h, wheel);
  ASSERT_TRUE(chassis.ok);
  ASSERT_TRUE(w.ok);
  OnChassis mid = onChassis(chassis.position, chassis.rotation, w.position, w.rotation);
  // Half-way round between the two steps' spins, on the chassis where it was drawn.
  EXPECT_NEAR(angleBetween(before.rotation, mid.rotation), spin / 2, 0.5f);
  EXPECT_NEAR(angleBetween(mid.rotation, after.rotation), spin / 2, 0.5f);
  EXPECT_LT(distance(mid.position, lerp(before.position, after.position, 0.5f)), 2e-3f);

  // A vehicle teleport puts chassis and wheels at the new place at once.
  t.vehicle->teleport({30, 2, 30}, Quat::axisAngle(Vec3::up(), 90));
  chassis = drawn(h, *t.object);
  w = drawn(h, wheel);
  ASSERT_TRUE(chassis.ok);
  ASSERT_TRUE(w.ok);
  EXPECT_LT(distance(chassis.position, {30, 2, 30}), 1e-4f);
  EXPECT_LT(distance(w.position, wheel.position()), 1e-3f);
  EXPECT_LT(angleBetween(w.rotation, wheel.rotation()), 0.1f);
}

}  // namespace
}  // namespace vorn::test
