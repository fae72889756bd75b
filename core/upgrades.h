// The upgrade steps a player has bought (core/upgrade_table.h), kept per vehicle and kind in the
// save store: reading them, buying the next one with coins, and putting them on a vehicle where it
// is built.
#pragma once

#include <array>
#include <string>

#include "core/upgrade_table.h"

namespace vorn {

class PrefStore;
class Vehicle;

// Step 0 (none) to kUpgradeSteps of each kind, in Upgrade order.
using UpgradeSteps = std::array<int, game::kUpgradeKinds>;

// The save key of upgrade `kind` of vehicle `vehicle` ("TyresUpgrade2"); both in range.
std::string upgradeKey(int vehicle, int kind);

// The steps bought for `vehicle`. A stored value outside 0 to kUpgradeSteps (an outside edit), or
// a kind the vehicle does not offer, reads as step 0, with a warning line when `warn` (a screen
// that reads every frame warns once); a vehicle outside the table has none.
UpgradeSteps storedUpgrades(const PrefStore& store, int vehicle, bool warn = true);

// Coins for step `step` (1 to kUpgradeSteps) of `kind` on `vehicle`; -1 for anything not sold.
int upgradePrice(int vehicle, int kind, int step);

// BadIndex: a vehicle or kind outside the table; NotOffered: drive on a vehicle without it;
// NotOwned: a vehicle not bought yet (the first one is every player's).
enum class UpgradeBuy { Bought, TooFewCoins, MaxStep, NotOffered, NotOwned, BadIndex };

// Buys the next step of `kind` for `vehicle` from "TotalCash". Every index is checked and the step
// is recorded before a coin moves; anything but Bought changes nothing in the store.
UpgradeBuy buyUpgrade(PrefStore& store, int vehicle, int kind);

// Whether the player has vehicle `vehicle` (its "Vehicle" + i key, or the free first one).
bool ownsVehicle(const PrefStore& store, int vehicle);

// Puts the bought steps on the vehicle's handling settings (the scene's stock values), before its
// first physics step: the settings are read when the vehicle is built. Nothing for a vehicle
// outside the table.
void applyUpgrades(Vehicle& v, int vehicle, const UpgradeSteps& steps);

}  // namespace vorn
