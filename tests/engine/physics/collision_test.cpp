// Collision enter: both objects of a solid contact hear of it once when it begins, never again
// while it lasts (resting, sliding), and again after the bodies part and meet anew.
#include <gtest/gtest.h>

#include "physics_harness.h"

namespace vorn::test {
namespace {

using Names = std::vector<std::string>;

TEST(CollisionEnterTest, OncePerContactBeginOnBothObjects) {
  PhysicsHarness h;
  SceneObject& ground = h.ground();
  auto* groundLog = ground.add<EnterLog>();
  SceneObject& crate = h.box("Crate", {0, 2, 0}, {1, 1, 1}, 20);
  auto* crateLog = crate.add<EnterLog>();

  h.run(3);  // lands and rests (Bullet puts it to sleep after 2 s at rest)
  EXPECT_EQ(crateLog->collisions, Names{"Ground"});
  EXPECT_EQ(groundLog->collisions, Names{"Crate"});

  // Pushed along the ground for 2 s: one long sliding contact.
  auto* body = crate.getComponent<RigidBody>();
  h.run(2, [&] { body->setVelocity({4, body->velocity().y, 0}); });
  EXPECT_GT(crate.position().x, 5);
  EXPECT_EQ(crateLog->collisions.size(), 1u);

  // Lifted and dropped: a new contact.
  crate.setPosition(crate.position() + Vec3{0, 2, 0});
  h.run(2);
  EXPECT_EQ(crateLog->collisions, (Names{"Ground", "Ground"}));
  EXPECT_EQ(groundLog->collisions, (Names{"Crate", "Crate"}));
}

TEST(CollisionEnterTest, EveryBounceIsANewContact) {
  PhysicsHarness h;
  SceneObject& ground = h.ground();
  ground.getComponent<RigidBody>()->restitution = 0.9f;
  SceneObject& ball = h.sphere("Ball", {0, 3, 0}, 0.25f, 1);
  ball.getComponent<RigidBody>()->restitution = 0.9f;
  auto* log = ball.add<EnterLog>();
  h.run(6);  // bounces at about 0.8 s, 2.1 s, 3.3 s ...
  EXPECT_GE(log->collisions.size(), 3u);
  EXPECT_LE(log->collisions.size(), 20u) << "a resting contact must not begin every step";
}

TEST(CollisionEnterTest, StackAtRestStaysQuiet) {
  PhysicsHarness h;
  h.ground();
  std::vector<EnterLog*> logs;
  for (int i = 0; i < 3; ++i) {
    SceneObject& b = h.box("Box" + std::to_string(i), {0, 0.5f + 1.02f * i, 0}, {1, 1, 1}, 5);
    logs.push_back(b.add<EnterLog>());
  }
  h.run(6);
  EXPECT_EQ(logs[0]->collisions, (Names{"Ground", "Box1"}));
  EXPECT_EQ(logs[1]->collisions, (Names{"Box0", "Box2"}));
  EXPECT_EQ(logs[2]->collisions, Names{"Box1"});
}

TEST(CollisionEnterTest, HandlerHidingAnObjectSilencesTheRestOfTheStep) {
  // Two crates land on a pad in the same step; the pad hides itself at the first contact it
  // hears of, so nothing else of that step reaches it or is reported with it.
  PhysicsHarness h;
  SceneObject& pad = h.box("Pad", {0, -0.5f, 0}, {10, 1, 10}, 0);
  auto* padLog = pad.add<EnterLog>();
  padLog->onCollision = [](EnterLog& self, SceneObject&) { self.object().setActive(false); };
  EnterLog* a = h.box("A", {-2, 1, 0}, {1, 1, 1}, 1).add<EnterLog>();
  EnterLog* b = h.box("B", {2, 1, 0}, {1, 1, 1}, 1).add<EnterLog>();
  h.run(0.7);
  EXPECT_EQ(padLog->collisions.size(), 1u);
  EXPECT_TRUE(a->collisions.empty());
  EXPECT_TRUE(b->collisions.empty());
  h.run(1);
  EXPECT_LT(a->object().position().y, -2) << "the crates fall through the hidden pad";
}

TEST(CollisionEnterTest, HandlerMayMoveBodies) {
  // The bridge case: a collision handler acts on the scene right away, outside the step.
  PhysicsHarness h;
  SceneObject& ground = h.ground();
  SceneObject& crate = h.box("Crate", {0, 1, 0}, {1, 1, 1}, 1);
  auto* log = ground.add<EnterLog>();
  log->onCollision = [](EnterLog&, SceneObject& other) { other.setPosition({0, 10, 0}); };
  h.run(0.5);
  ASSERT_EQ(log->collisions.size(), 1u);
  EXPECT_GT(crate.position().y, 8.5f);
}

}  // namespace
}  // namespace vorn::test
