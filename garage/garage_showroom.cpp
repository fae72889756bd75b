// The garage start and the showroom: one vehicle on its stand at a time, its price and lock state,
// stepping left and right without wrapping, the message panels and the way out.
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/base/log.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "garage/garage_scene_ops.h"
#include "garage/garage_vorn_kx.h"

namespace vorn {

using garage::inRange;
using garage::setActive;

// The grants come before SetVehicle because it reads the ownership keys to choose between the buy
// and select buttons. _index is class-wide and not reset here, so the garage opens on the vehicle
// it last held.
void Garage_Vorn_Kx::start() {
  instance = handleAs<Garage_Vorn_Kx>();
  Runtime* rt = Runtime::current();
  rt->clock().setTimeScale(1);
  rt->app().keepScreenOn(true);
  recordVehicle(0);
  if (prefs().getInt(keys::UnlockAllCars) == 1)
    for (size_t i = 0; i < Vehicle.size(); ++i) recordVehicle(static_cast<int>(i));
  SetVehicle();
  restoreOwnedMarks();
}

// The mark is child 1 on a flag button but child 0 on a horn button. Only a stored value of
// exactly 1 counts as owned.
void Garage_Vorn_Kx::restoreOwnedMarks() {
  // Flags and horns keep an ownership key per item; the body and rim buttons start as the scene
  // sets them on every visit.
  for (size_t j = 0; j < FlagTextureButton.size(); ++j)
    if (prefs().getInt(compositeKey(keys::FlagTextureBase, static_cast<int>(j))) == 1)
      garage::putOwnedMark(FlagTextureButton[j], 1);
  for (size_t k = 0; k < HornButton.size(); ++k)
    if (prefs().getInt(compositeKey(keys::BuyHornBase, static_cast<int>(k))) == 1)
      garage::putOwnedMark(HornButton[k], 0);
}

// Redraws the showroom from _index and the store. All three lists must hold the index before
// anything changes, so a short price list leaves the previous vehicle on show.
void Garage_Vorn_Kx::SetVehicle() {
  if (!inRange("SetVehicle", "Vehicle", _index, Vehicle.size()) ||
      !inRange("SetVehicle", "VehiclePosition", _index, VehiclePosition.size()) ||
      !inRange("SetVehicle", "VehiclePrice", _index, VehiclePrice.size()))
    return;
  const bool owned = prefs().getInt(compositeKey(keys::VehicleBase, _index)) == 1;
  garage::setNumber(price, VehiclePrice[static_cast<size_t>(_index)]);
  setActive(lockImage, !owned);
  setActive(buyButton, !owned);
  setActive(WatchAdTruck, !owned);
  setActive(WatchAdTruckP, !owned);
  setActive(selectButton, owned);
  // Hiding them all first means no earlier vehicle has to be remembered.
  DisableAllVehicles();
  setActive(Vehicle[static_cast<size_t>(_index)], true);
  placeVehicleOnStand();
}

// Indexes both lists unchecked: callers must have range-checked _index against each. A null model
// or stand leaves the model where it is.
void Garage_Vorn_Kx::placeVehicleOnStand() {
  SceneObject* model = Vehicle[static_cast<size_t>(_index)];
  SceneObject* stand = VehiclePosition[static_cast<size_t>(_index)];
  if (!model || !stand) return;
  model->setPosition(stand->position());
  model->setRotation(stand->rotation());
}

// At 0 the index stays, and the same vehicle is simply set up again.
void Garage_Vorn_Kx::Left() {
  if (_index >= 1) --_index;
  SetVehicle();
}

void Garage_Vorn_Kx::Right() {
  // The size becomes an int before the subtraction: an empty list gives -1 and no step, where
  // unsigned arithmetic would wrap to a huge limit.
  if (_index < static_cast<int>(Vehicle.size()) - 1) ++_index;
  SetVehicle();
}

void Garage_Vorn_Kx::DisableAllVehicles() {
  for (SceneObject* v : Vehicle) setActive(v, false);
}

void Garage_Vorn_Kx::VehicleReturnPosition() {
  if (!inRange("VehicleReturnPosition", "Vehicle", _index, Vehicle.size()) ||
      !inRange("VehicleReturnPosition", "VehiclePosition", _index, VehiclePosition.size()))
    return;
  placeVehicleOnStand();
}

// A missing entry is logged, while an entry that is present but null is passed over silently.
void Garage_Vorn_Kx::showPanel(size_t i, bool on) {
  if (i < Panel.size()) {
    setActive(Panel[i], on);
  } else {
    Log::warning("Garage_Vorn_Kx: no message panel " + std::to_string(i) + " (Panel has " +
                 std::to_string(Panel.size()) + " entries)");
  }
}

// Closes both panels, so it needs no record of which one was open.
void Garage_Vorn_Kx::Ok() {
  showPanel(0, false);
  showPanel(1, false);
}

void Garage_Vorn_Kx::Back() {
  Runtime::current()->loadScene("Mainmenu");
}

}  // namespace vorn
