// The gameplay flows end to end: the game binary plays each script on the real gameplay scene,
// headless, each run on a fresh save directory.
#include <string>
#include <vector>

#include "e2e/game_process.h"

namespace vorn::testing {
namespace {

class GameplayScript : public GameTest {};

TEST_F(GameplayScript, EveryFlowPlaysThrough) {
  struct Case {
    const char* script;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"finish_road", {}},
      {"pause_resume", {}},
      {"fail_restart", {}},
      // Without ads no interstitial holds the game, so the waits read as the level's own.
      {"levels", {"--ads", "none"}},
      {"bridge_home", {"--ads", "none"}},
      {"warp_finish", {"--ads", "none"}},
      {"press_steer", {"--ads", "none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::vector<std::string> args = {
        "--headless",
        "--data-dir",
        (dir() / c.script).string(),
        "--scene",
        "GamePlayVorn1",
        "--script",
        std::string(VORN_SOURCE_DIR) + "/tests/game/gameplay/scripts/" + c.script + ".script"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    GameRun r = runBinary(args);
    EXPECT_EQ(r.status, 0) << r.err;
  }
}

}  // namespace
}  // namespace vorn::testing
