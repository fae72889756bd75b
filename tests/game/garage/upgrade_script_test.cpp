// The upgrade sheet through the game binary: steps bought with coins, then driven in a level.
#include <string>

#include "e2e/game_process.h"

namespace vorn::testing {
namespace {

const std::string kUpgradeScripts = std::string(VORN_SOURCE_DIR) + "/tests/game/garage/";

TEST(UpgradeScript, AStepBoughtMovesItsBarTakesItsPriceAndIsWhatTheLevelDrives) {
  TempDir data;
  GameRun garage = runBinary({"--headless", "--data-dir", data.path().string(), "--scene",
                              "scenes/fixtures/garage_screen.json", "--script",
                              kUpgradeScripts + "upgrades.script"});
  ASSERT_EQ(garage.status, 0) << garage.err;
  GameRun level =
      runBinary({"--headless", "--data-dir", data.path().string(), "--scene", "GamePlayVorn1",
                 "--script", kUpgradeScripts + "upgrades_level.script"});
  ASSERT_EQ(level.status, 0) << level.err;
}

}  // namespace
}  // namespace vorn::testing
