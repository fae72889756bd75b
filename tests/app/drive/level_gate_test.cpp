// The gate: every level finished by every vehicle, the autopilot driving from the level's start
// pose through the player's pedals, within the level's time limit, without a fall into the fall
// zone and on its wheels at the end. One case per level and vehicle.
#include <cstdio>

#include "core/game_table.h"
#include "tests/app/drive/drive_fixture.h"

namespace vorn::testing {
namespace {

constexpr int kGateLevels = game::kLevelCount;
constexpr int kGateVehicles = game::kVehicleCount;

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
