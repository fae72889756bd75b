// Rigid bodies: drag, taking part only while active, teleporting on a pose change, static and
// kinematic bodies following their objects, and leaving the world when destroyed.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_harness.h"

namespace vorn::test {
namespace {

// Runs small scenes in fixed steps of 0.02 s, 50 to the second, and compares poses and velocities
// with values worked out by hand. Data goes both ways: a pose set on an object between steps moves
// its body, and a simulated body writes its pose back to its object. The tests therefore step once
// before giving a body a velocity, and step again before reading what a change did. The last test
// builds a runtime without physics instead.
TEST(DragTest, LargerDragStopsSoonerAsExpDecay) {
  PhysicsHarness h;
  // Without gravity, drag is the only thing that changes the speed. The balls sit 3 m apart in z
  // and move along x, so they never touch.
  h.world().setGravity({0, 0, 0});
  const float drags[] = {0, 0.5f, 2, 7.5f};
  std::vector<RigidBody*> bodies;
  for (int i = 0; i < 4; ++i) {
    SceneObject& o = h.sphere("Ball" + std::to_string(i), {0, 0, 3.0f * i}, 0.5f, 1);
    bodies.push_back(o.getComponent<RigidBody>());
    bodies.back()->setDrag(drags[i]);
  }
  h.steps(1);  // the bodies join the world at their first step
  for (auto* b : bodies) b->setVelocity({10, 0, 0});
  h.steps(50);  // one second
  for (int i = 0; i < 4; ++i) {
    // Speed after t seconds is v * e^(-drag * t): for drag 2, 10 * e^-2 is about 1.35 m/s.
    float expected = 10 * std::exp(-drags[i] * 1.0f);
    EXPECT_NEAR(bodies[i]->velocity().x, expected, 1e-3f * 10) << "drag " << drags[i];
    // At drag 7.5 the expected 0.0055 m/s is smaller than the tolerance of 0.01, so the ordering
    // is checked as well.
    if (i > 0) {
      EXPECT_LT(bodies[i]->velocity().x, bodies[i - 1]->velocity().x);
    }
  }
}

TEST(DragTest, SetAtRunTimeTakesEffectAtTheNextStep) {
  PhysicsHarness h;
  h.world().setGravity({0, 0, 0});
  auto* b = h.sphere("Ball", {}, 0.5f, 1).getComponent<RigidBody>();
  h.steps(1);
  b->setVelocity({0, 0, 20});
  h.steps(10);
  // No drag has been set yet, so the speed must hold; the loss measured below then comes from
  // setDrag alone.
  EXPECT_NEAR(b->velocity().z, 20, 1e-4f);
  b->setDrag(7.5f);
  h.steps(25);  // half a second: e^-3.75
  EXPECT_NEAR(b->velocity().z, 20 * std::exp(-3.75f), 0.01f);
  b->setDrag(-3);
  EXPECT_EQ(b->drag, 0) << "negative drag would speed bodies up";
}

TEST(ActivityTest, HiddenBodyLeavesTheWorldAndComesBackWhereItsObjectIs) {
  PhysicsHarness h;
  h.ground();
  SceneObject& crate = h.box("Crate", {0, 5, 0}, {1, 1, 1}, 1);
  h.steps(5);
  EXPECT_EQ(h.world().objectsInWorld(), 2);
  crate.setActive(false);
  Vec3 held = crate.position();
  h.steps(50);
  EXPECT_EQ(h.world().objectsInWorld(), 1);
  EXPECT_EQ(crate.position(), held) << "a hidden body does not fall";

  crate.setPosition({3, 8, 0});  // moved while hidden
  crate.setActive(true);
  h.steps(1);
  EXPECT_EQ(h.world().objectsInWorld(), 2);
  EXPECT_NEAR(crate.position().x, 3, 1e-5f);
  // From rest, one step falls 9.81 * 0.02 * 0.02, about 0.004 m. Had the body kept the speed of
  // its first five steps, about 1 m/s, it would drop over 0.02 m and miss the tolerance.
  EXPECT_NEAR(crate.position().y, 8, 0.01f) << "it starts again from rest at its object's pose";
  h.steps(150);
  // Three seconds are enough to fall 7.5 m and settle, with the centre half a crate above the
  // ground.
  EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
}

// Covers two ways out of the world: A is inactive only through its parent, while B's object stays
// active and just its body component is disabled.
TEST(ActivityTest, DisabledBodyComponentAndHiddenParentTakeNoPart) {
  PhysicsHarness h;
  SceneObject& parent = h.add("Group");
  SceneObject& a = h.addChild(parent, "A", {0, 5, 0});
  a.add<RigidBody>();
  a.add<SphereShape>();
  PhysicsHarness::wake(a);
  SceneObject& b = h.sphere("B", {3, 5, 0}, 0.5f, 1);
  parent.setActive(false);
  b.getComponent<RigidBody>()->setEnabled(false);
  h.steps(25);
  EXPECT_EQ(h.world().objectsInWorld(), 0);
  // Exact comparison is right here: with no part in the world, nothing may write to the pose.
  EXPECT_EQ(a.position().y, 5);
  EXPECT_EQ(b.position().y, 5);
  parent.setActive(true);
  b.getComponent<RigidBody>()->setEnabled(true);
  h.steps(25);
  // Half a second of free fall is about 1.27 m, which takes both from 5 to roughly 3.7.
  EXPECT_LT(a.position().y, 4);
  EXPECT_LT(b.position().y, 4);
}

TEST(TeleportTest, SettingThePoseMovesTheBodyAtOnceAndStopsIt) {
  PhysicsHarness h;
  h.ground();
  SceneObject& crate = h.box("Crate", {0, 10, 0}, {1, 1, 1}, 1);
  auto* body = crate.getComponent<RigidBody>();
  h.steps(30);
  // After 0.6 s the crate falls at nearly 6 m/s, so there is real speed for the teleport to clear.
  ASSERT_LT(body->velocity().y, -3);
  const Vec3 target{4, 6, -2};
  const Quat turned = Quat::euler({0, 90, 0});
  crate.setPosition(target);
  crate.setRotation(turned);
  // Pose and velocities are read before the next step, so the setters themselves must have done
  // the work.
  EXPECT_EQ(crate.position(), target);
  EXPECT_EQ(body->velocity(), Vec3{});
  EXPECT_EQ(body->angularVelocity(), Vec3{});
  h.steps(1);
  // One step of free fall from rest, not the old downward speed.
  EXPECT_NEAR(crate.position().y, 6 - 9.81f * 0.02f * 0.02f, 1e-4f);
  EXPECT_NEAR(crate.position().x, 4, 1e-5f);
  EXPECT_LT(angleBetween(crate.rotation(), turned), 0.01f);
}

TEST(StaticBodyTest, FollowsItsObject) {
  PhysicsHarness h;
  SceneObject& shelf = h.box("Shelf", {0, 2, 0}, {4, 0.2f, 4}, 0);
  SceneObject& ball = h.sphere("Ball", {0, 3, 0}, 0.25f, 1);
  h.steps(100);
  // The ball's centre rests at the shelf's 2 plus half its thickness, 0.1, plus the radius, 0.25.
  EXPECT_NEAR(ball.position().y, 2.35f, 0.02f);
  shelf.setPosition({0, 1, 0});  // lowered: the ball follows it down
  h.steps(100);
  EXPECT_NEAR(ball.position().y, 1.35f, 0.02f);
  shelf.setPosition({20, 1, 0});  // taken away: the ball falls
  h.steps(50);
  EXPECT_LT(ball.position().y, -1);
}

TEST(KinematicBodyTest, PushesDynamicBodiesAsItMoves) {
  PhysicsHarness h;
  h.ground();
  SceneObject& pusher = h.add("Pusher", {-3, 0.5f, 0});
  pusher.add<RigidBody>()->kind = "kinematic";
  pusher.add<BoxShape>();
  PhysicsHarness::wake(pusher);
  SceneObject& crate = h.box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
  auto* log = crate.add<EnterLog>();
  // Lets the crate touch the ground first, which puts "Ground" ahead of "Pusher" in the log.
  h.steps(10);
  for (int i = 1; i <= 100; ++i) {
    pusher.setPosition({-3 + 0.05f * i, 0.5f, 0});  // 2.5 m/s
    h.steps(1);
  }
  // Neither gravity nor the crate's resistance may shift a kinematic body, so it ends exactly at
  // -3 + 100 * 0.05.
  EXPECT_EQ(pusher.position().x, 2);
  EXPECT_GT(crate.position().x, 2.6f) << "pushed ahead of the pusher";
  // The long push counts as one contact, so "Pusher" appears once.
  EXPECT_EQ(log->collisions, (std::vector<std::string>{"Ground", "Pusher"}));
}

TEST(LifetimeTest, DestroyedObjectsAndUnloadedScenesLeaveTheWorld) {
  PhysicsHarness h;
  h.ground();
  SceneObject& crate = h.box("Crate", {0, 2, 0}, {1, 1, 1}, 1);
  h.add("Zone").add<BoxTrigger>();
  PhysicsHarness::wake(*h.scene().find("Zone"));
  h.steps(10);
  // Ground, crate and the trigger zone: a trigger counts as an object in the world too.
  EXPECT_EQ(h.world().objectsInWorld(), 3);
  crate.destroy();
  h.steps(1);  // removed at the end of that frame
  EXPECT_EQ(h.world().objectsInWorld(), 2);
  // Loading a scene tears the old one down, world and all.
  h.rt.loadScene("Fixture");
  h.steps(2);
  EXPECT_EQ(h.world().objectsInWorld(), 0);
}

TEST(NoWorldTest, ComponentsWithoutAPhysicsWorldDoNothing) {
  TypeRegistry reg;
  registerBuiltins(reg);
  // The physics types are still registered, so the scene's components can be created even though
  // no world will serve them.
  registerPhysicsTypes(reg);
  Runtime rt(std::string(VORN_SOURCE_DIR) + "/assets", reg);  // no physics factory
  rt.setSceneTable({{"Flat", "scenes/fixtures/physics_flat.json"}});
  ASSERT_TRUE(rt.loadSceneNow("Flat"));
  rt.input().setVehicle({1, 0, 0});
  for (int i = 0; i < 30; ++i) rt.frame(1.0 / 60);
  // After half a second with the throttle set, the truck must still be at its starting height,
  // with no gravity acting on it.
  EXPECT_EQ(rt.activeScene()->find("Truck")->position().y, 1.0f);
}

}  // namespace
}  // namespace vorn::test
