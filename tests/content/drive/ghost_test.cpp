// The best run of a level: kept beside the saves only when faster than the one kept, and shown in
// a later run as a translucent ghost of the vehicle that drove it, on that run's track, without
// touching the run being played.
#include "content/drive/ghost.h"

#include <gtest/gtest.h>

#include <memory>

#include "content/drive/replay_file.h"
#include "engine/physics/box_trigger.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle.h"
#include "engine/scene/components/renderer.h"
#include "tests/content/drive/drive_fixture.h"

namespace vorn::testing {
namespace {

class BestRun : public ::testing::Test {
 protected:
  std::unique_ptr<GameSession> session(int vehicle, bool ghost = false) {
    SessionOptions so;
    so.dataDir = data_.path();
    auto s = std::make_unique<GameSession>(so);
    s->drive().setGhost(ghost);
    EXPECT_TRUE(startLevel(*s, 0, vehicle));
    return s;
  }
  std::optional<RunRecord> best() {
    std::string error;
    return readReplay((data_.path() / "replays" / bestRunFileName(0)).string(), &error);
  }
  TempDir data_;
};

TEST_F(BestRun, KeepsTheFastestFinishAndDrivesItAsAGhost) {
  int held = 0;
  {
    // The fastest vehicle, driven by the autopilot.
    auto s = session(3);
    s->drive().setMode(DriveControl::Mode::Autopilot);
    std::optional<RunResult> r = playLevelRun(*s);
    ASSERT_TRUE(r && r->finished());
    held = r->finishStep;
  }
  ASSERT_TRUE(best());
  EXPECT_EQ(best()->finishStep, held);
  {
    // The slowest vehicle on the same line: a slower finish, so the kept run stays.
    auto s = session(0);
    s->drive().setMode(DriveControl::Mode::Autopilot);
    std::optional<RunResult> r = playLevelRun(*s);
    ASSERT_TRUE(r && r->finished());
    ASSERT_GT(r->finishStep, held);
  }
  std::optional<RunRecord> kept = best();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->finishStep, held);
  EXPECT_EQ(kept->vehicle, 3);

  // A run of vehicle 2 with the ghost, and the same run without it.
  std::vector<uint32_t> poses[2];
  for (bool ghostOn : {true, false}) {
    auto s = session(1, ghostOn);
    s->run(1.0);
    poses[ghostOn] = s->drive().currentRecord()->poses;
    SceneObject* ghost = s->runtime().activeScene()->find("Ghost");
    if (!ghostOn) {
      EXPECT_EQ(ghost, nullptr);
      continue;
    }
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->activeSelf());
    size_t k = poses[1].size();
    ASSERT_GT(k, 10u);
    EXPECT_EQ(ghost->position(), kept->track[k - 1].position) << "on the best run's track";
    bool drawn = false, solid = false;
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
      if (auto* r = o.getComponent<Renderer>(); r && r->slotCount() > 0)
        drawn = drawn || r->materialAt(0)->color.a < 1;
      solid = solid || o.getComponent<RigidBody>() || o.getComponent<BoxTrigger>() ||
              o.getComponent<Vehicle>();
      for (size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i));
    };
    visit(*ghost);
    EXPECT_TRUE(drawn) << "translucent";
    EXPECT_FALSE(solid) << "nothing of it takes part in the physics";
    // Its paint is its own: the real vehicle of that colour is untouched.
    Renderer* real = s->runtime().activeScene()->find("Truck3/Body")->getComponent<Renderer>();
    EXPECT_EQ(real->materialAt(0)->color.a, 1);
  }
  EXPECT_EQ(poses[1], poses[0]) << "the ghost changed the run";
}

}  // namespace
}  // namespace vorn::testing
