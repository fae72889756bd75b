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

namespace vorn::testing {
namespace {

// Same build, script, save directory contents and ad settings: the same run, to the line. A
// flaky ad network makes the demo fail at a seed-dependent step, which must repeat exactly.
TEST(HeadlessDemo, RepeatsExactlyUnderTheSameSeed) {
  const std::string script = std::string(VORN_SOURCE_DIR) + "/assets/demo/autopilot.script";
  auto play = [&](const char* seed) {
    TempDir data;
    GameRun r = runBinary({"--headless", "--data-dir", data.path().string(), "--ads", "flaky",
                           "--seed", seed, "--script", script, "--dump-prefs"});
    return r;
  };
  for (const char* seed : {"3", "6"}) {
    SCOPED_TRACE(seed);
    GameRun a = play(seed), b = play(seed);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.err, b.err);
  }
}

}  // namespace
}  // namespace vorn::testing
