// The driving settings through the game binary: from the main menu's settings panel and from the
// level's pause panel, each on a fresh save.
#include <string>
#include <vector>

#include "e2e/game_process.h"

namespace vorn::testing {
namespace {

const std::string kScripts = std::string(VORN_SOURCE_DIR) + "/tests/game/menus/";

TEST(DriveSettingsScript, ChoicesAreStoredAtOnceFromTheMenuAndThePause) {
  const std::pair<const char*, const char*> runs[] = {
      {"drive_settings_menu.script", "MainMenuVorn1"},
      {"pause_settings.script", "GamePlayVorn1"},
  };
  for (auto [script, scene] : runs) {
    SCOPED_TRACE(script);
    TempDir data;
    GameRun r = runBinary({"--headless", "--data-dir", data.path().string(), "--scene", scene,
                           "--ads", "none", "--script", kScripts + script});
    EXPECT_EQ(r.status, 0) << r.err << r.out;
  }
}

}  // namespace
}  // namespace vorn::testing
