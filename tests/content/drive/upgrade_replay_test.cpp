// Upgrades in recorded runs: the autopilot drives the vehicle with the steps bought, the replay
// file keeps them with the save it started from, and a replay drives with the file's steps (the
// same inputs on the stock vehicle do not repeat the run).
#include <algorithm>

#include "content/drive/replay_file.h"
#include "core/upgrades.h"
#include "tests/content/drive/drive_fixture.h"

namespace vorn::testing {
namespace {

TEST(UpgradeReplay, TheFileKeepsTheStepsAndTheReplayDrivesWithThem) {
  const int titan = 3;
  std::vector<std::pair<std::string, int>> upgraded;
  for (int k = 0; k < game::kUpgradeKinds; ++k)
    upgraded.emplace_back(upgradeKey(titan, k), game::kUpgradeSteps);
  std::optional<DrivenRun> stock = driveLevel(2, titan + 1);
  std::optional<DrivenRun> up = driveLevel(2, titan + 1, nullptr, upgraded);
  ASSERT_TRUE(stock && up);
  ASSERT_TRUE(stock->result.finished()) << describeRun(stock->result);
  ASSERT_TRUE(up->result.finished()) << describeRun(up->result);
  EXPECT_NE(up->record.poses, stock->record.poses) << "the autopilot drove the stock vehicle";

  std::string error;
  std::optional<RunRecord> file = parseReplay(encodeReplay(up->record), &error);
  ASSERT_TRUE(file) << error;
  for (const auto& [key, step] : upgraded) {
    SCOPED_TRACE(key);
    auto kept = std::find_if(file->prefs.begin(), file->prefs.end(),
                             [&](const auto& p) { return p.first == key; });
    ASSERT_NE(kept, file->prefs.end());
    EXPECT_EQ(kept->second, PrefValue(step));
  }
  std::optional<DrivenRun> replayed = driveLevel(0, 0, &*file);
  ASSERT_TRUE(replayed);
  EXPECT_EQ(replayed->result.mismatchStep, -1);
  EXPECT_EQ(replayed->result.finishStep, up->result.finishStep);

  RunRecord stripped = *file;
  std::erase_if(stripped.prefs, [&](const auto& p) {
    return std::any_of(upgraded.begin(), upgraded.end(),
                       [&](const auto& u) { return u.first == p.first; });
  });
  std::optional<DrivenRun> without = driveLevel(0, 0, &stripped);
  ASSERT_TRUE(without);
  EXPECT_NE(without->result.mismatchStep, -1) << "the replay ignored the file's upgrade steps";
}

}  // namespace
}  // namespace vorn::testing
