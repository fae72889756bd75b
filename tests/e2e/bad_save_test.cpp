// Saves edited by a player, through every screen that reads them: the game runs on, no coin is
// lost or made, and each bad value is one warning line, no more.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game_process.h"

namespace vorn::testing {
namespace {

using ::testing::HasSubstr;

struct BadSave {
  const char* what;
  std::string edit;     // set-pref lines, or SQL when it starts with "SQL "
  const char* warning;  // what every warning says; empty for none
  // How many readers warn: one line from each screen or part that reads the value (the stored
  // look applied at every scene start reports a cosmetic index once a run, and so does the
  // garage screen that shows its list).
  size_t readers = 1;
};

std::vector<std::string> warningLines(const std::string& log) {
  std::vector<std::string> out;
  for (size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
    if (log.compare(start, 8, "warning:") == 0) out.push_back(log.substr(start, end - start));
  return out;
}

TEST_F(GameTest, EditedSavesWarnOnceAndMoveNoCoins) {
  const BadSave cases[] = {
      {"an unedited save", "", ""},
      {"body texture past its list", "set-pref Truck1Texture 99\n", "99 is outside", 2},
      {"negative rim texture", "set-pref RimTexture -3\n", "-3 is outside", 2},
      {"flag texture past its list", "set-pref FlagTexture 1000\n", "1000 is outside", 2},
      {"shown texture past its list", "set-pref CurrentTextureIndex 77\n",
       "texture index 77 is outside its list"},
      {"negative coins", "set-pref TotalCash -500\n", "'TotalCash' is -500 coins"},
      {"coins past 32 bits", "SQL INSERT OR REPLACE INTO prefs VALUES('TotalCash', 9000000000)",
       "'TotalCash' holds 9000000000, beyond the int range; clamped"},
      {"text for coins", "set-pref TotalCash \"lots\"\n", "'TotalCash' holds text"},
      {"text for a level flag", "set-pref Level0 \"done\"\n", "'Level0' holds text"},
      {"text for vehicle ownership", "set-pref Vehicle2 \"yes\"\n", "'Vehicle2' holds text"},
      {"a number for the name", "set-pref name 7\n", "'name' holds a number"},
      {"a 1 MB name",
       "SQL INSERT OR REPLACE INTO prefs VALUES('name', replace(hex(zeroblob(524288)), '0', 'n'))",
       "the player name is 1048576 bytes long"},
  };
  const std::string visit = VORN_SOURCE_DIR "/tests/e2e/scripts/bad_save_visit.script";
  for (const BadSave& c : cases) {
    SCOPED_TRACE(c.what);
    const auto data = dir() / c.what;
    const std::vector<std::string> common{"--headless",  "--ads",   "none",         "--data-dir",
                                          data.string(), "--scene", "MainMenuVorn1"};
    // The first run makes the save; then the player edits it.
    writeFile(scriptPath(), c.edit.rfind("SQL ", 0) == 0 ? "" : c.edit);
    std::vector<std::string> args = common;
    args.insert(args.end(), {"--script", scriptPath(), "--dump-prefs"});
    GameRun made = runBinary(args);
    ASSERT_EQ(made.status, 0) << made.err;
    if (c.edit.rfind("SQL ", 0) == 0) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &db), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db, c.edit.substr(4).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    }
    GameRun seen = runBinary({"--headless", "--data-dir", data.string(), "--dump-prefs"});
    const nlohmann::json before = nlohmann::json::parse(seen.out.substr(seen.out.find('{')));

    const std::string log = (dir() / "log").string();
    std::filesystem::remove(log);
    args = common;
    args.insert(args.end(), {"--script", visit, "--dump-prefs", "--log", log});
    GameRun r = runBinary(args);
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
    const std::vector<std::string> warnings = warningLines(readFile(log));
    if (c.warning[0] == '\0') {
      EXPECT_TRUE(warnings.empty()) << warnings[0];
    } else {
      ASSERT_EQ(warnings.size(), c.readers)
          << (warnings.empty() ? "none" : warnings.back().substr(0, 300));
      for (const std::string& w : warnings) EXPECT_THAT(w, HasSubstr(c.warning));
    }
    const nlohmann::json after = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    for (const char* coins : {"TotalCash", "LevelCash"})
      EXPECT_EQ(after.value(coins, nlohmann::json()), before.value(coins, nlohmann::json()))
          << coins << " changed";
  }
}

}  // namespace
}  // namespace vorn::testing
