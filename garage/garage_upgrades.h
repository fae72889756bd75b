// The garage's upgrade sheet for the vehicle on show (Garage_Vorn_Kx::_index): a row per upgrade
// kind (engine, tyres, suspension, drive) with a bar that fills a third per step bought, the step,
// the next step's price and its Buy button. Prices and steps are the upgrade table's and the save
// store's (core/upgrades.h), never the scene's; the drive row shows only on a vehicle that offers
// it. Refreshed every frame while the sheet is open, and at once after a purchase.
#pragma once

#include <array>
#include <vector>

#include "core/game_table.h"
#include "engine/scene/component.h"

namespace vorn {

class Button;
class RectLayout;
class SceneObject;
class SoundSource;
class TextLabel;
class TypeRegistry;

class GarageUpgrades : public Component {
 public:
  // By kind, in the upgrade table's order.
  std::vector<SceneObject*> Rows;
  std::vector<RectLayout*> Bars;  // the fills; their width is step / 3 x barWidth
  std::vector<TextLabel*> StepTexts;
  std::vector<TextLabel*> PriceTexts;
  std::vector<Button*> BuyButtons;
  TextLabel* Title = nullptr;             // "Scout upgrades"
  SceneObject* NotEnoughPanel = nullptr;  // opened by a purchase the coins do not cover
  SceneObject* NotOwnedText = nullptr;    // shown over the rows while the vehicle is not bought
  SoundSource* PurchaseSound = nullptr;
  float barWidth = 150;  // points, a full bar
  // The bars' widths as last shown, by kind (what the fills were set to).
  std::vector<float> Fill;

  void update() override;
  // Buys the next step of upgrade `kind` for the vehicle on show.
  void BuyUpgrade(int kind);

 private:
  void refresh();
  // Whether an edited step of each vehicle has been warned about: once, not every frame.
  std::array<bool, game::kVehicleCount> warned_{};
};

// Registers GarageUpgrades (garage_upgrades_types.cpp); registerGarageTypes calls it.
void registerGarageUpgradeTypes(TypeRegistry& registry);

}  // namespace vorn
