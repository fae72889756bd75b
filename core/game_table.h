// The game's one table of what it holds: how many levels, the vehicles in the garage's order
// (name and price) and the garage's shop families. The code reads it from here; the scene
// generators (tools/gen_levels.py, tools/gen_vehicles.py, tools/gen_garage.py, through
// tools/game_table.py) parse this file, so keep each entry to the plain forms below. A test checks
// the gameplay scene, the garage, the level select and the level files under assets/levels
// against it (tests/app/game_table_test.cpp).
#pragma once

#include <array>
#include <string_view>

namespace vorn::game {

// Levels 1 to kLevelCount: the files assets/levels/level_N.json, stored as "Level" + (N - 1).
inline constexpr int kLevelCount = 10;

struct VehicleEntry {
  std::string_view name;
  int price;  // coins; the first vehicle is the free one every player has
};

// In the garage's order (Garage_Vorn_Kx::_index, the "Vehicle" + i save keys). Their handling,
// paint colours and models are the generators' data, keyed by these names.
inline constexpr std::array kVehicles{
    VehicleEntry{"Scout", 0},
    VehicleEntry{"Ranger", 1500},
    VehicleEntry{"Hauler", 3000},
    VehicleEntry{"Titan", 5000},
};
inline constexpr int kVehicleCount = static_cast<int>(kVehicles.size());

// The garage's shops: a body-paint family and a rim family for each vehicle (family K dresses
// vehicle K - 1), one flag shop and one horn shop for every vehicle.
inline constexpr int kBodyFamilies = kVehicleCount;
inline constexpr int kRimFamilies = kVehicleCount;

}  // namespace vorn::game
