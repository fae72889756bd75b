// The physics result, pinned: the free vehicle driven by the autopilot over the first steps of
// level 1, as `--autopilot --level 1 --vehicle 1` drives it, must give the poses it gave when the
// value below was taken. The record-and-replay tests check that a build repeats itself; this one
// sees a change of the result itself (the physics, the vehicles' tuning, the level, the autopilot).
#include <gtest/gtest.h>

#include <cstdint>

#include "support/temp_dir.h"
#include "tests/content/drive/drive_fixture.h"

namespace vorn::testing {
namespace {

// The pinned hash of the poses. A change that moves the vehicle changes it; when the change is
// meant, it is a conscious change of this value: put here the one the failure prints.
constexpr uint64_t kPinnedPoseHash = 0x7a8deda1689e5514;
constexpr size_t kSteps = 600;  // 12 s of fixed steps: the start, a few bends, the first climb

// FNV-1a, 64 bits, over the per-step pose hashes in order.
uint64_t hashPoses(const std::vector<uint32_t>& poses, size_t count) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < count; ++i)
    for (int byte = 0; byte < 4; ++byte) {
      h ^= (poses[i] >> (8 * byte)) & 0xffu;
      h *= 1099511628211ull;
    }
  return h;
}

TEST(Determinism, TheFreeVehiclesAutopilotRunOfTheFirstLevelHasThePinnedPoses) {
  TempDir data;
  SessionOptions so;
  so.dataDir = data.path();
  so.headless = true;
  GameSession session(so);
  Options o;
  o.headless = true;
  o.autopilot = true;
  o.level = 1;
  o.vehicle = 1;
  const std::string scene = prepareLevelRun(session, o, nullptr);
  ASSERT_TRUE(session.start(scene)) << session.fatalError();
  const RunRecord* record = session.drive().currentRecord();
  // A fixed step is 0.02 s and a frame 1/60 s: four frames a step is room enough.
  for (size_t frame = 0; record && record->poses.size() < kSteps && frame < 4 * kSteps; ++frame) {
    ASSERT_TRUE(session.frame());
    record = session.drive().currentRecord();
  }
  ASSERT_NE(record, nullptr) << "the level run ended before step " << kSteps;
  ASSERT_GE(record->poses.size(), kSteps);
  const uint64_t hash = hashPoses(record->poses, kSteps);
  EXPECT_EQ(hash, kPinnedPoseHash)
      << "the first " << kSteps << " poses of level 1's autopilot run with vehicle 1 now hash to 0x"
      << std::hex << hash << ". A changed physics result is a conscious change: if it is meant "
      << "(physics, vehicle tuning, the level or the autopilot changed), pin the new value in "
      << "kPinnedPoseHash (tests/content/drive/determinism_test.cpp).";
}

}  // namespace
}  // namespace vorn::testing
