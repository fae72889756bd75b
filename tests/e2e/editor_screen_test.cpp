// The level editor's screen played headless through the real binary and scene files: from the
// level select to the editor, edits by tap and by button, a test drive and back, and the ten
// levels' saves left as they were.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game_process.h"

namespace vorn::testing {
namespace {

std::string script(const char* name) {
  return std::string(VORN_SOURCE_DIR) + "/tests/e2e/scripts/" + name;
}

TEST(EditorScreenTest, BuildEditTestDriveAndBackKeepTheEditsAndTheGamesOwnSaves) {
  if (std::getenv("VORN_GAME_COMMAND")) GTEST_SKIP() << "the browser's build proves no levels";
  TempDir data;
  GameRun run =
      runBinary({"--headless", "--ads", "none", "--data-dir", data.path().string(), "--scene",
                 "MainMenuVorn1", "--script", script("editor_round_trip.script")});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const std::filesystem::path level = data.path() / "custom" / "Round Trip";
  for (const char* f : {"Round Trip.json", "Round Trip_height.png", "Round Trip_surface.png"})
    EXPECT_TRUE(std::filesystem::is_regular_file(level / f)) << f;
  // The test drive's finish is the custom level's record, not the first level's.
  std::ifstream in(level / "record.json");
  std::stringstream record;
  record << in.rdbuf();
  EXPECT_NE(record.str().find("\"bestMs\""), std::string::npos) << record.str();
  for (const char* replay : {"level-1.replay", "best-level-1.replay"})
    EXPECT_FALSE(std::filesystem::exists(data.path() / "replays" / replay)) << replay;
  for (const auto& e : std::filesystem::directory_iterator(data.path() / "custom"))
    EXPECT_FALSE(e.path().filename().string().starts_with(".play-"))
        << "the scratch save is gone: " << e.path();
}

TEST(EditorScreenTest, TapsOnTheScreenActOnTheGroundUnderThem) {
  TempDir data;
  GameRun run =
      runBinary({"--headless", "--ads", "none", "--data-dir", data.path().string(), "--scene",
                 "LevelEditorVorn1", "--script", script("editor_taps.script")});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
}

// A level passes between players as one file: Export on one data folder, Import on another.
TEST(EditorScreenTest, ExportThenImportOnAFreshDataFolderGivesAnUnprovenLevel) {
  TempDir from, to;
  GameRun out =
      runBinary({"--headless", "--ads", "none", "--data-dir", from.path().string(), "--scene",
                 "LevelEditorVorn1", "--script", script("editor_export.script")});
  ASSERT_EQ(out.status, 0) << out.out << out.err;
  const std::filesystem::path file = from.path() / "exports" / "Passed Round.level";
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  std::filesystem::create_directories(to.path() / "exports");
  std::filesystem::copy_file(file, to.path() / "exports" / "Passed Round.level");
  std::ofstream(to.path() / "exports" / "A torn.level") << "{\"level\": ";
  GameRun in =
      runBinary({"--headless", "--ads", "none", "--data-dir", to.path().string(), "--scene",
                 "LevelEditorVorn1", "--script", script("editor_import.script")});
  EXPECT_EQ(in.status, 0) << in.out << in.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(to.path() / "custom" / "Passed Round" /
                                               "Passed Round.json"));
}

// The page has no child processes to prove a level with: Check says so and saves nothing.
TEST(EditorScreenTest, TheBrowsersCheckSaysItNeedsTheDesktopGame) {
  if (!std::getenv("VORN_GAME_COMMAND")) GTEST_SKIP() << "the desktop game proves levels";
  TempDir data;
  GameRun run =
      runBinary({"--headless", "--ads", "none", "--data-dir", data.path().string(), "--scene",
                 "LevelEditorVorn1", "--script", script("editor_check_web.script")});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_FALSE(std::filesystem::exists(data.path() / "custom" / "Web Check"));
}

}  // namespace
}  // namespace vorn::testing
