// The level editor end to end, in the real game headless on real files: a level built from flat
// ground with the editor commands, proven by the autopilot with every vehicle (child processes of
// the game), saved and exported; imported into a fresh data folder, unproven there until proven
// again, then played to the finish on saves of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/e2e/game_process.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;

class EditorTest : public GameTest {
 protected:
  void SetUp() override {
    if (std::getenv("VORN_GAME_COMMAND")) GTEST_SKIP() << "the browser's build proves no levels";
  }
  GameRun script(const fs::path& data, const std::string& lines) {
    writeFile(scriptPath(), lines);
    return runBinary({"--headless", "--ads", "none", "--data-dir", data.string(), "--scene",
                      "MainMenuVorn1", "--script", scriptPath()});
  }
};

TEST_F(EditorTest, ALevelBuiltFromFlatGroundIsProvenExportedImportedAndFinished) {
  const fs::path exported = dir() / "hill.level";
  GameRun built = script(dir() / "builder", R"(
editor-new 160 300 meadow
editor-sculpt raise 0 0 30 1
editor-sculpt raise 0 0 30 1
editor-sculpt smooth 0 0 30 1
editor-paint dirt 0 -60 6
editor-paint gravel 0 60 6
editor-route add 4 40 14 2
editor-place coin 0 -60
editor-place coin 2 20
editor-place box 4 40
editor-place obstacle rock 30 0 3 2 3 20
editor-place coin 60 100
editor-scatter tree -70 -140 -20 140 40 3
editor-look forest
editor-undo
editor-redo
editor-check
expect-proof 1 finished
expect-proof proven
expect-log taken by no run: coin 2
editor-save Hill Climb
expect-custom proven Hill Climb
editor-export )" + exported.string() + R"( Hill Climb
)");
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  for (int v = 1; v <= 4; ++v)
    EXPECT_NE((built.out + built.err).find("proof: vehicle " + std::to_string(v) + " "),
              std::string::npos)
        << v;
  // The saved level is the game's three files and its proof; the proof set the medal times.
  const fs::path saved = dir() / "builder" / "custom" / "Hill Climb";
  for (const char* f :
       {"Hill Climb.json", "Hill Climb_height.png", "Hill Climb_surface.png", "proof.json"})
    EXPECT_TRUE(fs::is_regular_file(saved / f)) << f;
  nlohmann::json level;
  std::ifstream(saved / "Hill Climb.json") >> level;
  EXPECT_GT(level["medals"]["silver"].get<double>(), level["medals"]["gold"].get<double>());
  ASSERT_TRUE(fs::is_regular_file(exported));

  GameRun played = script(dir() / "player", R"(
set-pref TotalCash 123
editor-import )" + exported.string() + R"(
expect-custom unproven Hill Climb
play-custom Hill Climb
)");
  EXPECT_EQ(played.status, 1);  // an imported level is proven before it is played
  EXPECT_NE(played.err.find("is not proven"), std::string::npos) << played.err;

  GameRun finished = script(dir() / "player", R"(
editor-open Hill Climb
editor-check
expect-proof proven
editor-save Hill Climb
play-custom Hill Climb
wait 1
expect-scene GamePlayVorn1
autopilot 60
expect-custom finished Hill Climb
expect-pref TotalCash 123
expect-pref Level0 absent
expect-pref Medal0 absent
)");
  ASSERT_EQ(finished.status, 0) << finished.out << finished.err;
  nlohmann::json record;
  std::ifstream(dir() / "player" / "custom" / "Hill Climb" / "record.json") >> record;
  EXPECT_GT(record["bestMs"].get<int>(), 0);
  EXPECT_GE(record["medal"].get<int>(), 1);
}

}  // namespace
}  // namespace vorn::testing
