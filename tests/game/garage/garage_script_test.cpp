// The garage through the game binary, as a player would use it: coins, then rewarded ads, on the
// garage screen alone and as a screen of the hub.
#include <string>
#include <vector>

#include "e2e/game_process.h"

namespace vorn::testing {
namespace {

const std::string kScripts = std::string(VORN_SOURCE_DIR) + "/tests/game/garage/";
const std::string kGarageScene = "scenes/fixtures/garage_screen.json";

// Runs the scripts one after another on one save directory, as later visits of one player.
void play(const std::string& scene, std::initializer_list<const char*> scripts) {
  TempDir data;
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    GameRun r = runBinary({"--headless", "--data-dir", data.path().string(), "--scene", scene,
                           "--script", kScripts + script});
    ASSERT_EQ(r.status, 0) << r.err;
  }
}

TEST(GarageScript, BuysEveryKindOfItemAndFindsTheOwnedOnesOnTheNextVisit) {
  play(kGarageScene, {"shop_first_visit.script", "shop_second_visit.script"});
}

TEST(GarageScript, UnlocksEveryKindOfItemByRewardedAd) {
  play(kGarageScene, {"rewards.script"});
}

TEST(GarageScript, WhatIsBoughtIsWhatTheLevelShowsAndSounds) {
  play("MainMenuVorn1", {"garage_to_level.script"});
}

TEST(GarageScript, IsAScreenOfTheHub) {
  play("MainMenuVorn1", {"hub_garage.script"});
}

}  // namespace
}  // namespace vorn::testing
