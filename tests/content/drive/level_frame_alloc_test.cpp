// A steady frame of a terrain level makes no heap allocation: the first level from its real scene
// files, the real physics world, the autopilot driving, the HUD and the vehicle's sounds running.
#include <gtest/gtest.h>

#include "app/game_session.h"
#include "engine/scene/scene.h"
#include "support/alloc_count.h"
#include "support/temp_dir.h"
#include "tests/content/drive/drive_fixture.h"

namespace vorn::testing {
namespace {

TEST(LevelFrame, SteadyFramesOfTheFirstLevelAllocateNothing) {
  TempDir data;
  SessionOptions so;
  so.dataDir = data.path();
  so.headless = true;
  so.ads.latency = 0;  // the level's ad is loaded once, up front, and then waits
  GameSession s(so);
  ASSERT_TRUE(startLevel(s));
  s.drive().setMode(DriveControl::Mode::Autopilot);
  // Past the countdown and the ads' first loads, and under way: every list has its room.
  s.run(6.0);
  ASSERT_NE(s.drive().current(), nullptr);
  const SceneObject* truck = s.runtime().activeScene()->find("Truck0");
  ASSERT_NE(truck, nullptr);
  const Vec3 from = truck->position();

  // Long enough for the run's record to pass a doubling of its size (512 steps).
  const uint64_t before = allocationCount();
  s.run(6.0);
  const uint64_t allocations = allocationCount() - before;

  ASSERT_NE(s.drive().current(), nullptr) << "the run is still going";
  EXPECT_GT(s.drive().current()->steps, 512);
  EXPECT_GT(distance(truck->position(), from), 20.0f) << "the truck drove on";
  EXPECT_EQ(allocations, 0u) << "heap allocations in 6 s of steady frames";
}

}  // namespace
}  // namespace vorn::testing
