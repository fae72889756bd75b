// The menus end to end through the game binary: a first run from the splash to the first level
// of the real gameplay scene, then a second run on the same save.
#include <string>
#include <vector>

#include "e2e/game_process.h"

namespace vorn::testing {
namespace {

const std::string kMenuScripts = std::string(VORN_SOURCE_DIR) + "/tests/game/menus/";

TEST(MenuScript, FirstRunReachesTheFirstLevelAndTheSecondRunRemembersThePlayer) {
  TempDir data;
  for (const char* script : {"first_run.script", "second_run.script"}) {
    SCOPED_TRACE(script);
    GameRun r = runBinary(
        {"--headless", "--data-dir", data.path().string(), "--script", kMenuScripts + script});
    ASSERT_EQ(r.status, 0) << r.err;
  }
}

}  // namespace
}  // namespace vorn::testing
