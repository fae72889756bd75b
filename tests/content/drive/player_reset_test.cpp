// The player's own Reset in the record: a run where the player presses Reset after a roll-over is
// played back from its record alone and repeats every pose, the reset included. The roll-over
// itself comes from outside the record (put on its roof by the test), at the same frame in both
// runs, so only the reset's place in the record can bring the replay back onto its wheels.
#include <gtest/gtest.h>

#include <optional>

#include "app/level_run.h"
#include "content/drive/replay_file.h"
#include "engine/physics/vehicle.h"
#include "engine/scene/scene.h"
#include "gameplay/flip_reset.h"
#include "tests/content/drive/drive_fixture.h"

namespace vorn::testing {
namespace {

constexpr double kUnderWay = 8.0;  // seconds from the scene's start to the roll-over

// Puts the level's vehicle on its roof where it is, as a bad landing leaves it.
void rollOver(GameSession& s) {
  SceneObject* truck = s.runtime().activeScene()->find("Truck0");
  ASSERT_NE(truck, nullptr);
  truck->getComponent<Vehicle>()->teleport(truck->position() + Vec3::up() * 1.5f,
                                           truck->rotation() * Quat::axisAngle({0, 0, 1}, 180));
}

TEST(PlayerReset, IsRecordedAndPlaysBackIdentically) {
  RunRecord recorded;
  Vec3 endedAt;
  {
    TempDir data;
    SessionOptions so;
    so.dataDir = data.path();
    GameSession s(so);
    ASSERT_TRUE(startLevel(s));
    ASSERT_EQ(s.drive().mode(), DriveControl::Mode::Player);
    s.runtime().input().setVehicle({1, 0, 0});
    s.run(kUnderWay);
    rollOver(s);
    s.run(3.0);
    FlipReset* reset = s.runtime().findComponent<FlipReset>();
    ASSERT_NE(reset, nullptr);
    ASSERT_TRUE(reset->offered());
    reset->Reset();  // what the Reset button and the R key call
    s.run(3.0);
    SceneObject* truck = s.runtime().activeScene()->find("Truck0");
    ASSERT_GT(truck->up().y, 0.9f) << "the reset put it back on its wheels";
    endedAt = truck->position();
    ASSERT_NE(s.drive().currentRecord(), nullptr);
    recorded = *s.drive().currentRecord();
  }
  int pressed = 0;
  for (const StepInput& step : recorded.steps) pressed += step.reset ? 1 : 0;
  EXPECT_EQ(pressed, 1) << "the record keeps the step the player's reset came before";

  std::string error;
  std::optional<RunRecord> file = parseReplay(encodeReplay(recorded), &error);
  ASSERT_TRUE(file) << error;

  TempDir data;
  SessionOptions so;
  so.dataDir = data.path();
  so.ads.seed = file->seed;
  GameSession s(so);
  Options o;
  o.headless = true;
  ASSERT_TRUE(s.start(prepareLevelRun(s, o, &*file)));
  s.run(kUnderWay);
  rollOver(s);
  std::optional<RunResult> r = playLevelRun(s);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->mismatchStep, -1) << "the first step whose pose differs";
  EXPECT_EQ(static_cast<size_t>(r->steps), recorded.steps.size());
  SceneObject* truck = s.runtime().activeScene()->find("Truck0");
  EXPECT_GT(truck->up().y, 0.9f);
  EXPECT_LT(distance(truck->position(), endedAt), 1e-3f);
}

}  // namespace
}  // namespace vorn::testing
