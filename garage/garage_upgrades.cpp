/*
 * Redraws the upgrade sheet from the save store and buys upgrade steps. Each refresh reads the
 * vehicle on show, its ownership and its steps afresh, so a change made elsewhere appears at the
 * next update. BuyUpgrade leaves the decision to buyUpgrade, reacts to its result and refreshes.
 */
#include "garage/garage_upgrades.h"

#include <string>

#include "core/prefs.h"
#include "core/upgrades.h"
#include "engine/audio/sound_source.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "garage/garage_scene_ops.h"
#include "garage/garage_vorn_kx.h"

namespace vorn {
namespace {

using game::kUpgradeKinds;
using game::kUpgradeSteps;

// Gives null for a list that is too short as well as for an unwired entry, so callers need one
// test. A negative index turns into a huge size_t and also gives null.
template <class T>
T* entry(const std::vector<T*>& list, int i) {
  return static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

void GarageUpgrades::update() {
  refresh();
}

void GarageUpgrades::refresh() {
  const int vehicle = Garage_Vorn_Kx::_index;
  const bool known = vehicle >= 0 && vehicle < game::kVehicleCount;
  const bool owned = known && ownsVehicle(prefs(), vehicle);
  // `known` is tested first because it guards the array index.
  const bool warn = known && !warned_[static_cast<size_t>(vehicle)];
  const UpgradeSteps steps = storedUpgrades(prefs(), vehicle, warn);
  if (warn) warned_[static_cast<size_t>(vehicle)] = true;
  if (Title && known)
    Title->text = std::string(game::kVehicles[static_cast<size_t>(vehicle)].name) + " upgrades";
  garage::setActive(NotOwnedText, known && !owned);
  // Zeroed first, so a kind that is not offered reads 0.
  Fill.assign(static_cast<size_t>(kUpgradeKinds), 0.0f);
  for (int k = 0; k < kUpgradeKinds; ++k) {
    const bool offered = game::upgradeOffered(vehicle, k);
    garage::setActive(entry(Rows, k), offered);
    if (!offered) continue;
    const int step = steps[static_cast<size_t>(k)];
    // With barWidth 150 and three steps, step 2 gives 150 * 2 / 3 = 100.
    const float fill = barWidth * static_cast<float>(step) / kUpgradeSteps;
    Fill[static_cast<size_t>(k)] = fill;
    if (RectLayout* bar = entry(Bars, k); bar && bar->size.size() >= 2) bar->size[0] = fill;
    if (TextLabel* t = entry(StepTexts, k))
      t->text = step == 0 ? "Stock"
                          : "Step " + std::to_string(step) + " of " + std::to_string(kUpgradeSteps);
    // At the last step there is no next price to ask for, so the label reads "Max".
    const bool more = step < kUpgradeSteps;
    if (TextLabel* t = entry(PriceTexts, k))
      t->text = more ? std::to_string(upgradePrice(vehicle, k, step + 1)) : "Max";
    if (Button* b = entry(BuyButtons, k)) b->interactable = owned && more;
  }
}

void GarageUpgrades::BuyUpgrade(int kind) {
  switch (buyUpgrade(prefs(), Garage_Vorn_Kx::_index, kind)) {
    case UpgradeBuy::Bought:
      if (PurchaseSound) PurchaseSound->play();
      break;
    case UpgradeBuy::TooFewCoins:
      garage::setActive(NotEnoughPanel, true);
      break;
    case UpgradeBuy::MaxStep:
    case UpgradeBuy::NotOffered:
    case UpgradeBuy::NotOwned:
    case UpgradeBuy::BadIndex:
      break;  // the sheet offers none of these; a script's or an old scene's call does nothing
  }
  // Runs after a refusal too, and shows a purchase without waiting for the next update.
  refresh();
}

}  // namespace vorn
