// Trigger enter: once per entry, never while staying, again after leaving, and nothing from
// triggers that are switched off, hidden or hidden by a handler.
#include <gtest/gtest.h>

#include "physics_harness.h"

namespace vorn::test {
namespace {

// A kinematic probe slid along X through a 2 m trigger box at the origin.
struct TriggerCourse {
  PhysicsHarness h;
  SceneObject* zone;
  // Borrowed like the other raw pointers here: the course reads and moves these objects but never
  // deletes them.
  SceneObject* probe;
  EnterLog* zoneLog;
  EnterLog* probeLog;

  // The zone covers x from -1 to 1 and the probe is 0.5 m wide, so they overlap while the probe's
  // centre is between -1.25 and 1.25. Starting at -5 leaves it well clear, and a case can change
  // either side before the first contact.
  TriggerCourse() {
    zone = &h.add("Zone");
    zone->add<BoxTrigger>()->size = {2, 2, 2};
    zoneLog = zone->add<EnterLog>();
    PhysicsHarness::wake(*zone);
    probe = &h.add("Probe", {-5, 0, 0});
    probe->add<RigidBody>()->kind = "kinematic";
    probe->add<BoxShape>()->size = {0.5f, 0.5f, 0.5f};
    probeLog = probe->add<EnterLog>();
    PhysicsHarness::wake(*probe);
  }
  // Slides the probe to x over `seconds`, one pose per frame as a game script would.
  void moveTo(float x, double seconds) {
    // Read once before the loop, since each pass overwrites the position it would be read from.
    // Moving from -5 to 5 in 2 s is 5 m/s, which keeps the probe in the zone for about half a
    // second. A time that rounds to zero frames moves nothing.
    float from = probe->position().x;
    long frames = std::lround(seconds / PhysicsHarness::kFrame);
    // Counting from 1 to `frames` inclusive makes the last pose land on x, so a following move
    // starts from there.
    for (long i = 1; i <= frames; ++i) {
      probe->setPosition({from + (x - from) * static_cast<float>(i) / frames, 0, 0});
      h.rt.frame(PhysicsHarness::kFrame);
    }
  }
  // Runs on without setting new poses, so the probe stays where the last move left it.
  void hold(double seconds) { h.run(seconds); }
  BoxTrigger* trigger() { return zone->getComponent<BoxTrigger>(); }
};

struct TriggerCase {
  const char* name;
  std::function<void(TriggerCourse&)> play;
  // Kept apart because a handler on one side can silence the other: the two logs need not agree.
  size_t probeEnters, zoneEnters;
};

// Holds no state; each case builds its own course, so a switched-off trigger or a handler cannot
// leak into the next.
class TriggerEnter : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerEnter, ReportsEachEntryOnce) {
  TriggerCourse c;
  GetParam().play(c);
  EXPECT_EQ(c.probeLog->triggers.size(), GetParam().probeEnters);
  EXPECT_EQ(c.zoneLog->triggers.size(), GetParam().zoneEnters);
  for (auto& n : c.probeLog->triggers) EXPECT_EQ(n, "Zone");
  for (auto& n : c.zoneLog->triggers) EXPECT_EQ(n, "Probe");
  EXPECT_TRUE(c.probeLog->collisions.empty()) << "a trigger is no solid contact";
}

const TriggerCase kCases[] = {
    {"PassThrough", [](TriggerCourse& c) { c.moveTo(5, 2); }, 1, 1},
    {"StayInside",
     [](TriggerCourse& c) {
       c.moveTo(0, 1);
       c.hold(3);
       c.moveTo(0.3f, 1);  // moving about inside is still the same entry
     },
     1, 1},
    {"LeaveAndEnterAgain",
     [](TriggerCourse& c) {
       c.moveTo(5, 2);
       c.moveTo(-5, 2);
     },
     2, 2},
    {"SwitchedOffBefore",
     [](TriggerCourse& c) {
       c.trigger()->setEnabled(false);
       c.moveTo(5, 2);
     },
     0, 0},
    {"SwitchedOffWhileInsideReportsNothingMore",
     [](TriggerCourse& c) {
       c.moveTo(0, 1);
       c.trigger()->setEnabled(false);
       // The entry was already counted on the way in. Leaving, returning and leaving again with
       // the trigger off must add nothing to it.
       c.moveTo(5, 1);
       c.moveTo(0, 1);
       c.moveTo(-5, 1);
     },
     1, 1},
    {"SwitchedOnAgain",
     [](TriggerCourse& c) {
       c.trigger()->setEnabled(false);
       c.moveTo(0, 1);
       c.trigger()->setEnabled(true);  // the probe is inside: a new entry
       // The probe needs about a quarter of a second to get from 0 to 1.25, which leaves time for
       // the entry to be reported before it is out.
       c.moveTo(5, 1);
     },
     1, 1},
    {"InactiveTriggerObject",
     [](TriggerCourse& c) {
       c.zone->setActive(false);
       c.moveTo(5, 2);
       c.moveTo(-5, 2);
     },
     0, 0},
    {"ActivatedAgainWithTheProbeInside",
     [](TriggerCourse& c) {
       c.zone->setActive(false);
       c.moveTo(0, 1);
       c.zone->setActive(true);
       // The probe stands still here, so the entry comes from the zone's return alone and not from
       // crossing its edge.
       c.hold(1);
     },
     1, 1},
    {"HiddenProbe",
     [](TriggerCourse& c) {
       c.probe->setActive(false);
       c.moveTo(5, 2);
     },
     0, 0},
    {"DisabledBody",
     [](TriggerCourse& c) {
       c.probe->getComponent<RigidBody>()->setEnabled(false);
       c.moveTo(5, 2);
     },
     0, 0},
    {"PickupHidesItselfAndIsNeverEnteredAgain",
     [](TriggerCourse& c) {
       // The probe's log still gets its entry, because the entering body is told before the
       // trigger's own components. Hence 1 and 1, where hiding the zone from the probe's handler
       // gives 1 and 0.
       c.zoneLog->onTrigger = [](EnterLog& self, SceneObject&) { self.object().setActive(false); };
       c.moveTo(5, 2);
       c.moveTo(-5, 2);
       c.moveTo(5, 2);
     },
     1, 1},
    {"PickupHiddenByTheEnteringBody",
     [](TriggerCourse& c) {
       // As a vehicle collects a coin: the coin's own components hear nothing after that.
       c.probeLog->onTrigger = [](EnterLog&, SceneObject& coin) { coin.setActive(false); };
       c.moveTo(5, 2);
       c.moveTo(-5, 2);
     },
     1, 0},
};

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TriggerEnter, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerEnterTest, InactiveParentTakesTheTriggerOut) {
  PhysicsHarness h;
  SceneObject& parent = h.add("Coins");
  SceneObject& coin = h.addChild(parent, "Coin");
  coin.add<BoxTrigger>();
  PhysicsHarness::wake(coin);
  SceneObject& ball = h.sphere("Ball", {0, 3, 0}, 0.3f, 1);
  auto* log = ball.add<EnterLog>();
  // Only the parent is switched off; the coin's own active flag and its trigger are left alone.
  parent.setActive(false);
  h.run(1.5);
  EXPECT_TRUE(log->triggers.empty());
  EXPECT_LT(ball.position().y, -1) << "the ball fell through the hidden coin";
}

TEST(TriggerEnterTest, FallingDynamicBodyEntersOnceAndStaticBodiesNever) {
  PhysicsHarness h;
  h.ground();
  SceneObject& zone = h.add("Zone", {0, 1, 0});
  zone.add<BoxTrigger>()->size = {4, 2, 4};
  auto* zoneLog = zone.add<EnterLog>();
  PhysicsHarness::wake(zone);
  // The zone reaches from y = 0 to 2. The crate starts above it and comes to rest with its centre
  // near 0.5, still inside, so a repeated report while resting would show up as a second name. It
  // spans x and z from -0.5 to 0.5 and so misses the block, which begins at 1.25; Ground is its
  // only collision.
  SceneObject& crate = h.box("Crate", {0, 5, 0}, {1, 1, 1}, 10);
  auto* crateLog = crate.add<EnterLog>();
  // A static block inside the zone is no visitor.
  h.box("Block", {1.5f, 0.5f, 1.5f}, {0.5f, 0.5f, 0.5f}, 0);
  h.run(4);  // falls in, lands and comes to rest inside
  EXPECT_EQ(crateLog->triggers, std::vector<std::string>{"Zone"});
  EXPECT_EQ(zoneLog->triggers, std::vector<std::string>{"Crate"});
  EXPECT_EQ(crateLog->collisions, std::vector<std::string>{"Ground"});
}

TEST(TriggerEnterTest, SwitchingTheTriggerOffInItsHandlerDropsTheRestOfTheStep) {
  // Two probes enter in the same step; the first entry switches the finish off, so the
  // second is never reported.
  PhysicsHarness h;
  SceneObject& finish = h.add("Finish");
  // Four metres deep in z, so it takes in both probes at z = -1 and 1.
  finish.add<BoxTrigger>()->size = {2, 2, 4};
  auto* finishLog = finish.add<EnterLog>();
  PhysicsHarness::wake(finish);
  std::vector<SceneObject*> probes;
  std::vector<EnterLog*> logs;
  for (float z : {-1.0f, 1.0f}) {
    SceneObject& p = h.add(z < 0 ? "A" : "B", {-3, 0, z});
    p.add<RigidBody>()->kind = "kinematic";
    p.add<SphereShape>()->radius = 0.25f;
    logs.push_back(p.add<EnterLog>());
    PhysicsHarness::wake(p);
    probes.push_back(&p);
  }
  // Set on A, the probe added first; the test counts on A's entry being handled before B's.
  logs[0]->onTrigger = [](EnterLog&, SceneObject& t) {
    t.getComponent<BoxTrigger>()->setEnabled(false);
  };
  LogCapture capture;
  for (int i = 1; i <= 60; ++i) {
    // Both probes get their pose before the frame runs, 0.1 m further each time, so they reach the
    // zone together: still outside at -1.3, overlapping at -1.2.
    for (auto* p : probes) p->setPosition({-3 + 6.0f * i / 60, 0, p->position().z});
    h.rt.frame(PhysicsHarness::kFrame);
  }
  EXPECT_EQ(logs[0]->triggers.size(), 1u);
  EXPECT_TRUE(logs[1]->triggers.empty());
  EXPECT_TRUE(finishLog->triggers.empty()) << "switched off by the body's handler before its turn";
  EXPECT_TRUE(capture.contains("trigger enter: A / Finish"));
  EXPECT_FALSE(capture.contains("trigger enter: B / Finish"));
}

TEST(TriggerEnterTest, TriggerOnAMovingParentFollowsIt) {
  PhysicsHarness h;
  SceneObject& carrier = h.add("Carrier", {-10, 0, 0});
  SceneObject& zone = h.addChild(carrier, "Zone");
  zone.add<BoxTrigger>();
  PhysicsHarness::wake(zone);
  SceneObject& post = h.add("Post");
  post.add<RigidBody>()->kind = "kinematic";
  post.add<BoxShape>();
  auto* log = post.add<EnterLog>();
  PhysicsHarness::wake(post);
  h.run(0.5);
  EXPECT_TRUE(log->triggers.empty());
  // Only the carrier moves. The zone arrives over a post that has stood still, and that must count
  // as an entry too.
  carrier.setPosition({0, 0, 0});
  h.run(0.5);
  EXPECT_EQ(log->triggers, std::vector<std::string>{"Zone"});
}

}  // namespace
}  // namespace vorn::test
