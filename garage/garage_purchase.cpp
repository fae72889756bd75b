// Buying the vehicle on show with coins, and selecting it: both bring up the shop entry buttons
// of that vehicle.
#include "core/coins.h"
#include "core/game_table.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/audio/sound_source.h"
#include "engine/scene/scene_object.h"
#include "garage/garage_scene_ops.h"
#include "garage/garage_vorn_kx.h"

namespace vorn {

namespace {
// Every vehicle has shop entry buttons (its body and rim families); vehicle 0's are only shown by
// selecting it.
constexpr int kShopVehicles = game::kVehicleCount;
}  // namespace

void Garage_Vorn_Kx::recordVehicle(int i) {
  prefs().setInt(compositeKey(keys::VehicleBase, i), 1);
}

void Garage_Vorn_Kx::showEntryButtons(int vehicle) {
  for (size_t j = 0; j < Rim_Buttons.size() && j < kShopVehicles; ++j)
    garage::setActive(Rim_Buttons[j], static_cast<int>(j) == vehicle);
  for (size_t j = 0; j < Truck_Texture_Buttons.size() && j < kShopVehicles; ++j)
    garage::setActive(Truck_Texture_Buttons[j], static_cast<int>(j) == vehicle);
}

bool Garage_Vorn_Kx::payOrRefuse(int cost) {
  const int balance = prefs().getInt(keys::TotalCash);
  if (!canAfford(balance, cost)) {
    showPanel(0, true);
    return false;
  }
  prefs().setInt(keys::TotalCash, spendCoins(balance, cost));
  if (PurchaseSound) PurchaseSound->play();
  return true;
}

void Garage_Vorn_Kx::Buy() {
  // Checked before any coin moves: the price, the model and the stand of the vehicle on show,
  // and the unlocked panel a purchase opens.
  if (!garage::inRange("Buy", "VehiclePrice", _index, VehiclePrice.size()) ||
      !garage::inRange("Buy", "Vehicle", _index, Vehicle.size()) ||
      !garage::inRange("Buy", "VehiclePosition", _index, VehiclePosition.size()) ||
      !garage::inRange("Buy", "Panel", 1, Panel.size()))
    return;
  if (prefs().getInt(compositeKey(keys::VehicleBase, _index)) != 1) {
    if (payOrRefuse(VehiclePrice[static_cast<size_t>(_index)])) {
      recordVehicle(_index);
      showPanel(1, true);
    }
  }
  if (_index >= 1 && _index < kShopVehicles) showEntryButtons(_index);
  SetVehicle();
}

void Garage_Vorn_Kx::SelectVehicle() {
  if (_index >= 0 && _index < kShopVehicles) showEntryButtons(_index);
}

}  // namespace vorn
