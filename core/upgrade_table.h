// What the garage's upgrade sheet sells for each vehicle (in the game table's order): engine,
// tyres, suspension and, on the heavier vehicles, drive, each in kUpgradeSteps steps bought one
// after another. Step s (1 to 3) of a kind costs price[kind][s - 1] coins and sets the handling
// factors of that step (core/upgrades.h applies them where the vehicle is built). The handling
// table (physics_tests --gtest_filter='Handling*') measures every vehicle at every step.
#pragma once

#include <array>
#include <string_view>

#include "core/game_table.h"

namespace vorn::game {

enum class Upgrade { Engine = 0, Tyres = 1, Suspension = 2, Drive = 3 };
inline constexpr int kUpgradeKinds = 4;
inline constexpr int kUpgradeSteps = 3;
// In the sheet's order; also the stems of their save keys (keys::EngineUpgradeBase and so on).
inline constexpr std::array<std::string_view, kUpgradeKinds> kUpgradeNames{"Engine", "Tyres",
                                                                           "Suspension", "Drive"};

using StepFactors = std::array<float, kUpgradeSteps>;

struct VehicleUpgrades {
  std::string_view vehicle;  // the game table's name, in its order
  bool drive;                // whether the drive upgrade is offered
  // Coins for steps 1 to 3 of each kind (Upgrade order); a kind not offered has no prices.
  std::array<std::array<int, kUpgradeSteps>, kUpgradeKinds> price;
  StepFactors torque;     // engine: engine force x
  StepFactors grip;       // tyres: friction slip x, on any ground
  StepFactors looseGrip;  // tyres: grip x again on gravel and grass
  StepFactors softGrip;   // tyres: grip x again in mud and water
  StepFactors travel;     // suspension: travel x
  StepFactors damping;    // suspension: compression and relaxation damping x
  StepFactors pull;       // drive: all wheels driven, the lower half of the torque curve x
};

inline constexpr std::array kUpgrades{
    VehicleUpgrades{"Scout",
                    false,
                    {{{150, 300, 500}, {150, 300, 500}, {150, 300, 500}, {0, 0, 0}}},
                    {1.10f, 1.20f, 1.32f},
                    {1.04f, 1.08f, 1.13f},
                    {1.05f, 1.10f, 1.16f},
                    {1.08f, 1.16f, 1.25f},
                    {1.08f, 1.16f, 1.25f},
                    {1.10f, 1.20f, 1.30f},
                    {1, 1, 1}},
    VehicleUpgrades{"Ranger",
                    false,
                    {{{200, 400, 650}, {200, 400, 650}, {200, 400, 650}, {0, 0, 0}}},
                    {1.10f, 1.20f, 1.32f},
                    {1.05f, 1.10f, 1.16f},
                    {1.05f, 1.10f, 1.16f},
                    {1.08f, 1.16f, 1.25f},
                    {1.06f, 1.12f, 1.20f},
                    {1.12f, 1.25f, 1.40f},
                    {1, 1, 1}},
    VehicleUpgrades{"Hauler",
                    true,
                    {{{250, 500, 800}, {250, 500, 800}, {250, 500, 800}, {250, 500, 800}}},
                    {1.08f, 1.16f, 1.25f},
                    {1.04f, 1.08f, 1.12f},
                    {1.05f, 1.10f, 1.15f},
                    {1.10f, 1.20f, 1.30f},
                    {1.06f, 1.12f, 1.18f},
                    {1.08f, 1.16f, 1.25f},
                    {1.08f, 1.16f, 1.25f}},
    VehicleUpgrades{"Titan",
                    true,
                    {{{300, 600, 1000}, {300, 600, 1000}, {300, 600, 1000}, {300, 600, 1000}}},
                    {1.08f, 1.16f, 1.25f},
                    {1.04f, 1.08f, 1.12f},
                    {1.05f, 1.10f, 1.15f},
                    {1.10f, 1.20f, 1.30f},
                    {1.06f, 1.12f, 1.18f},
                    {1.08f, 1.16f, 1.25f},
                    {1.08f, 1.16f, 1.25f}},
};
static_assert(kUpgrades.size() == kVehicles.size(), "give every vehicle of kVehicles its upgrades");

constexpr bool upgradesFollowTheVehicles() {
  for (size_t i = 0; i < kUpgrades.size(); ++i)
    if (kUpgrades[i].vehicle != kVehicles[i].name) return false;
  return true;
}
static_assert(upgradesFollowTheVehicles(), "list kUpgrades in kVehicles' order, by the same names");

// Whether vehicle `vehicle` (0-based) offers upgrade `kind`; false for any index outside the table.
constexpr bool upgradeOffered(int vehicle, int kind) {
  if (vehicle < 0 || vehicle >= kVehicleCount || kind < 0 || kind >= kUpgradeKinds) return false;
  return kind != static_cast<int>(Upgrade::Drive) || kUpgrades[static_cast<size_t>(vehicle)].drive;
}

}  // namespace vorn::game
