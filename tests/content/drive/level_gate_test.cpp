// The gate: every level finished by every vehicle, the autopilot driving from the level's start
// pose through the player's pedals, within the level's time limit, without a fall into the fall
// zone and on its wheels at the end, and earning the medal the table below states. One case per
// level and vehicle.
#include <cstdio>
#include <iterator>
#include <string_view>

#include "core/game_table.h"
#include "tests/content/drive/drive_fixture.h"

namespace vorn::testing {
namespace {

constexpr int kGateLevels = game::kLevelCount;
constexpr int kGateVehicles = game::kVehicleCount;

// Per level, a letter per vehicle in the garage's order: B bronze, S silver, G gold. `earned` is
// the medal of the run (gold also needs every pickup, which the autopilot's line misses);
// `byTime` the medal its run timer alone reaches. Silver is set from the free vehicle's time and
// gold from the fastest vehicle's, so every row reaches gold by time. After the levels or the
// vehicles change, tools/medal_times.py sets the times again and prints these rows.
struct MedalRow {
  std::string_view earned, byTime;
};
constexpr MedalRow kMedals[] = {
    {"SSSS", "SSSG"},  // level 1
    {"SSSS", "SSSG"},  // level 2
    {"SSSS", "SSSG"},  // level 3
    {"SSSS", "SSSG"},  // level 4
    {"SSSS", "SSSG"},  // level 5
    {"SSSS", "SSSG"},  // level 6
    {"SSSS", "SSGS"},  // level 7
    {"SSSS", "SSSG"},  // level 8
    {"SSSS", "SSSG"},  // level 9
    {"SSSS", "SSGS"},  // level 10
};
static_assert(std::size(kMedals) == kGateLevels, "a medal row for every level");

char letter(Medal m) {
  return m == Medal::Gold ? 'G' : m == Medal::Silver ? 'S' : m == Medal::Bronze ? 'B' : '-';
}

struct GateCase {
  int level, vehicle;  // 1-based
};

class LevelGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(LevelGate, AutopilotFinishes) {
  const GateCase c = GetParam();
  std::optional<DrivenRun> run = driveLevel(c.level, c.vehicle);
  ASSERT_TRUE(run);
  const RunResult& r = run->result;
  std::printf("gate: %s\n", describeRun(r).c_str());
  ASSERT_GT(r.routeLength, 0) << "level " << c.level << " has no route to drive";
  EXPECT_EQ(r.failStep, -1) << describeRun(r);
  EXPECT_TRUE(r.upright) << describeRun(r);
  ASSERT_TRUE(r.finished()) << describeRun(r);
  EXPECT_LE(r.finishSeconds(), runTimeLimit(r.routeLength)) << describeRun(r);
  const MedalRow& row = kMedals[c.level - 1];
  ASSERT_EQ(row.earned.size(), static_cast<size_t>(kGateVehicles));
  ASSERT_EQ(row.byTime.size(), static_cast<size_t>(kGateVehicles));
  EXPECT_NE(row.byTime.find('G'), std::string_view::npos) << "no vehicle reaches gold's time";
  const size_t v = static_cast<size_t>(c.vehicle - 1);
  EXPECT_EQ(letter(static_cast<Medal>(r.medal)), row.earned[v]) << describeRun(r);
  EXPECT_EQ(letter(medalFor(r.runMs, r.medalTimes, true)), row.byTime[v])
      << describeRun(r) << "; silver " << r.medalTimes.silverMs << " ms, gold "
      << r.medalTimes.goldMs << " ms";
}

std::vector<GateCase> everyLevelAndVehicle() {
  std::vector<GateCase> cases;
  for (int l = 1; l <= kGateLevels; ++l)
    for (int v = 1; v <= kGateVehicles; ++v) cases.push_back({l, v});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelGate, ::testing::ValuesIn(everyLevelAndVehicle()),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "Vehicle" +
                                  std::to_string(info.param.vehicle);
                         });

}  // namespace
}  // namespace vorn::testing
