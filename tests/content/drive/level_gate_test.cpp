// The gate: every level finished by every vehicle, the autopilot driving from the level's start
// pose through the player's pedals, within the level's time limit, without a fall into the fall
// zone and on its wheels at the end, and earning the medal the table below states. One case per
// level and vehicle, driven stock and again with every upgrade the vehicle offers at its last step.
#include <cstdio>
#include <iterator>
#include <string_view>

#include "core/game_table.h"
#include "core/upgrade_table.h"
#include "core/upgrades.h"
#include "tests/content/drive/drive_fixture.h"

namespace vorn::testing {
namespace {

constexpr int kGateLevels = game::kLevelCount;
constexpr int kGateVehicles = game::kVehicleCount;

// Per level, a letter per vehicle in the garage's order: B bronze, S silver, G gold. `earned` is
// the medal of the run (gold also needs every pickup, which the autopilot drives through);
// `byTime` the medal its run timer alone reaches. Silver is set from the free vehicle's time and
// gold from the fastest vehicle's, so every row reaches gold by time. The second pair is the same
// with every upgrade bought to its last step. After the levels, the vehicles, the upgrades or the
// autopilot change, tools/medal_times.py sets the times again and prints these rows.
struct MedalRow {
  std::string_view earned, byTime, upgradedEarned, upgradedByTime;
};
constexpr MedalRow kMedals[] = {
    {"SSSG", "SSSG", "SSSG", "SSSG"},  // level 1
    {"SSSG", "SSSG", "SSSG", "SSSG"},  // level 2
    {"SSSG", "SSSG", "SSSG", "SSSG"},  // level 3
    {"SSGS", "SSGS", "SSGG", "SSGG"},  // level 4
    {"SSSG", "SSSG", "SSSG", "SSSG"},  // level 5
    {"SSSG", "SSSG", "SSSG", "SSSG"},  // level 6
    {"SSSG", "SSSG", "SSGG", "SSGG"},  // level 7
    {"SSSG", "SSSG", "SSSG", "SSSG"},  // level 8
    {"SSSG", "SSSG", "SSSG", "SSSG"},  // level 9
    {"SSSG", "SSSG", "SSGG", "SSGG"},  // level 10
};
static_assert(std::size(kMedals) == kGateLevels, "a medal row for every level");

char letter(Medal m) {
  return m == Medal::Gold ? 'G' : m == Medal::Silver ? 'S' : m == Medal::Bronze ? 'B' : '-';
}

struct GateCase {
  int level, vehicle;  // 1-based
  bool upgraded;
};

using Saves = std::vector<std::pair<std::string, int>>;

// The save of a player who bought every upgrade `vehicle` (1-based) offers, to its last step.
Saves everyUpgrade(int vehicle) {
  Saves saves;
  for (int k = 0; k < game::kUpgradeKinds; ++k)
    if (game::upgradeOffered(vehicle - 1, k))
      saves.emplace_back(upgradeKey(vehicle - 1, k), game::kUpgradeSteps);
  return saves;
}

class LevelGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(LevelGate, AutopilotFinishes) {
  const GateCase c = GetParam();
  std::optional<DrivenRun> run =
      driveLevel(c.level, c.vehicle, nullptr, c.upgraded ? everyUpgrade(c.vehicle) : Saves{});
  ASSERT_TRUE(run);
  const RunResult& r = run->result;
  std::printf("gate: %s\n", describeRun(r).c_str());
  ASSERT_GT(r.routeLength, 0) << "level " << c.level << " has no route to drive";
  EXPECT_EQ(r.failStep, -1) << describeRun(r);
  EXPECT_TRUE(r.upright) << describeRun(r);
  ASSERT_TRUE(r.finished()) << describeRun(r);
  EXPECT_LE(r.finishSeconds(), runTimeLimit(r.routeLength)) << describeRun(r);
  const MedalRow& row = kMedals[c.level - 1];
  const std::string_view earned = c.upgraded ? row.upgradedEarned : row.earned;
  const std::string_view byTime = c.upgraded ? row.upgradedByTime : row.byTime;
  ASSERT_EQ(earned.size(), static_cast<size_t>(kGateVehicles));
  ASSERT_EQ(byTime.size(), static_cast<size_t>(kGateVehicles));
  EXPECT_NE(row.byTime.find('G'), std::string_view::npos) << "no vehicle reaches gold's time";
  const size_t v = static_cast<size_t>(c.vehicle - 1);
  EXPECT_EQ(letter(static_cast<Medal>(r.medal)), earned[v]) << describeRun(r);
  EXPECT_EQ(letter(medalFor(r.runMs, r.medalTimes, true)), byTime[v])
      << describeRun(r) << "; silver " << r.medalTimes.silverMs << " ms, gold "
      << r.medalTimes.goldMs << " ms";
}

std::vector<GateCase> everyLevelAndVehicle() {
  std::vector<GateCase> cases;
  for (bool upgraded : {false, true})
    for (int l = 1; l <= kGateLevels; ++l)
      for (int v = 1; v <= kGateVehicles; ++v) cases.push_back({l, v, upgraded});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelGate, ::testing::ValuesIn(everyLevelAndVehicle()),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "Vehicle" +
                                  std::to_string(info.param.vehicle) +
                                  (info.param.upgraded ? "Upgraded" : "");
                         });

}  // namespace
}  // namespace vorn::testing
