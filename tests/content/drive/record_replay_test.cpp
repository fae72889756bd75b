// Determinism as a checked property: an autopilot run of each level, recorded, written out and
// read back as a replay file, then played back in a fresh session must give the vehicle the same
// pose after every step and the same finish; the first step that differs is named.
#include "content/drive/replay_file.h"
#include "core/game_table.h"
#include "tests/content/drive/drive_fixture.h"

namespace vorn::testing {
namespace {

// The first step (1-based) whose pose hash differs, or 0 when all agree.
int firstDifference(const RunRecord& a, const RunRecord& b) {
  size_t n = std::min(a.poses.size(), b.poses.size());
  for (size_t i = 0; i < n; ++i)
    if (a.poses[i] != b.poses[i]) return static_cast<int>(i + 1);
  return a.poses.size() == b.poses.size() ? 0 : static_cast<int>(n + 1);
}

RunRecord throughTheFile(const RunRecord& run) {
  std::string error;
  std::optional<RunRecord> back = parseReplay(encodeReplay(run), &error);
  EXPECT_TRUE(back) << error;
  return back ? *back : RunRecord{};
}

class RecordReplay : public ::testing::TestWithParam<int> {};

TEST_P(RecordReplay, RepeatsEveryPose) {
  const int level = GetParam();
  // Each level with another vehicle, so that every vehicle is replayed somewhere.
  std::optional<DrivenRun> recorded = driveLevel(level, 1 + (level - 1) % game::kVehicleCount);
  ASSERT_TRUE(recorded);
  ASSERT_TRUE(recorded->result.finished()) << describeRun(recorded->result);
  RunRecord file = throughTheFile(recorded->record);
  ASSERT_EQ(file.poses, recorded->record.poses) << "the file lost pose hashes";

  std::optional<DrivenRun> replayed = driveLevel(0, 0, &file);
  ASSERT_TRUE(replayed);
  EXPECT_EQ(firstDifference(recorded->record, replayed->record), 0)
      << "the first step whose pose differs";
  EXPECT_EQ(replayed->result.mismatchStep, -1);
  EXPECT_EQ(replayed->result.finishStep, recorded->result.finishStep);
  EXPECT_EQ(replayed->record.steps, recorded->record.steps);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RecordReplay, ::testing::Range(1, game::kLevelCount + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// The check sees a difference: one nudged steering input fed to step 250 and the replay names the
// first pose it changed. The wheels' forces of a step change the chassis' velocity at the end of
// that step, so its pose moves from the next step on: 251.
TEST(RecordReplayCheck, NamesTheFirstStepThatDiffers) {
  std::optional<DrivenRun> recorded = driveLevel(2, 1);
  ASSERT_TRUE(recorded);
  RunRecord nudged = recorded->record;
  ASSERT_GT(nudged.steps.size(), 300u);
  nudged.steps[249].steer = static_cast<int16_t>(nudged.steps[249].steer + 3000);
  std::optional<DrivenRun> replayed = driveLevel(0, 0, &nudged);
  ASSERT_TRUE(replayed);
  EXPECT_EQ(replayed->result.mismatchStep, 251);
  EXPECT_EQ(firstDifference(recorded->record, replayed->record), 251);
}

}  // namespace
}  // namespace vorn::testing
