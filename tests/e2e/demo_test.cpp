// The play command without a display: the headless demo plays a new player's first level on a
// save directory of its own, and never touches the player's.
#include "e2e/game_process.h"

namespace vorn::testing {
namespace {

TEST(HeadlessDemo, PlaysTheFirstLevelOnItsOwnSaves) {
  TempDir home;
  std::string xdg = (home.path() / "xdg").string();
  ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  GameRun r = runBinary({"--headless"});
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("demo: finished the first level"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(xdg)) << "the demo wrote to the player's data directory";
}

}  // namespace
}  // namespace vorn::testing
