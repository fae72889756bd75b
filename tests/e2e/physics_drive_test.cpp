// The physics course through the automation script: real Bullet, the real vehicle, a trigger.
#include "e2e/game_process.h"

namespace vorn::testing {
namespace {

class PhysicsDrive : public GameTest {};

TEST_F(PhysicsDrive, ThrottleCarriesTheTruckUpTheRampThroughThePickup) {
  GameRun r = run({"--scene", "scenes/fixtures/physics_drive.json", "--script",
                   std::string(VORN_SOURCE_DIR) + "/tests/e2e/scripts/physics_drive.script"});
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace vorn::testing
