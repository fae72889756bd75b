// The level editor end to end, in the real game headless on real files: a level built from flat
// ground with the editor commands, proven by the autopilot with every vehicle (child processes of
// the game), saved and exported; imported into a fresh data folder, unproven there until proven
// again, then played to the finish on saves of its own.
#include <gtest/gtest.h>

#include <cstdio>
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
  // The run's replay is kept with the custom level, never as the first level's.
  EXPECT_TRUE(fs::is_regular_file(dir() / "player" / "custom" / "Hill Climb" / "replays" /
                                  "level-1.replay"));
  EXPECT_FALSE(fs::exists(dir() / "player" / "replays" / "level-1.replay"));
  EXPECT_FALSE(fs::exists(dir() / "player" / "replays" / "best-level-1.replay"));
}

// A ridge across the whole ground, far too steep to climb: no run finishes, each says where it
// ended, and the level is kept and can be test-driven but is never offered for play.
TEST_F(EditorTest, ALevelNoVehicleFinishesSaysWhereEachRunEndedAndCannotBePlayed) {
  std::string lines = "editor-new 128 200 canyon\n";
  for (int x = -64; x <= 64; x += 8)
    for (int i = 0; i < 30; ++i) lines += "editor-sculpt raise " + std::to_string(x) + " 0 10 1\n";
  lines += R"(editor-place coin 0 40
editor-check
expect-proof unproven
editor-save Wall
expect-custom unproven Wall
editor-drive
wait 1
expect-scene GamePlayVorn1
play-custom Wall
)";
  GameRun run = script(dir() / "data", lines);
  EXPECT_EQ(run.status, 1);
  const std::string said = run.out + run.err;
  for (int v = 1; v <= 4; ++v) {
    const size_t at = said.find("proof: vehicle " + std::to_string(v) + " ");
    ASSERT_NE(at, std::string::npos) << said;
    const std::string line = said.substr(at, said.find('\n', at) - at);
    EXPECT_NE(line.find("% of the route ("), std::string::npos) << line;
    EXPECT_EQ(line.find("finished"), std::string::npos) << line;
  }
  EXPECT_NE(said.find("taken by no run: coin 0"), std::string::npos) << said;
  EXPECT_NE(said.find("\"Wall\" is not proven"), std::string::npos) << said;
}

// A game level opened in the editor and proven gets the medal times tools/medal_times.py wrote
// into its file: the proof drives as the medal tool does and sets the times by the same rule.
TEST_F(EditorTest, AGameLevelProvenInTheEditorGetsTheMedalTimesOfItsFile) {
  GameRun run = script(dir() / "data", "editor-open 5\neditor-check\nexpect-proof proven\n");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  nlohmann::json level;
  std::ifstream(fs::path(VORN_SOURCE_DIR) / "assets" / "levels" / "level_5.json") >> level;
  char medals[80];
  std::snprintf(medals, sizeof medals, "medals silver %.1f s, gold %.1f s",
                level["medals"]["silver"].get<double>(), level["medals"]["gold"].get<double>());
  EXPECT_NE((run.out + run.err).find(medals), std::string::npos) << medals << "\n" << run.err;
}

}  // namespace
}  // namespace vorn::testing
