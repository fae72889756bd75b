// The upgrade sheet's fields and handler, for the scene loader, button wiring and scripts.
#include "engine/audio/sound_source.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/widgets.h"
#include "garage/garage_upgrades.h"

namespace vorn {

void registerGarageUpgradeTypes(TypeRegistry& r) {
  using U = GarageUpgrades;
  r.add<U>("GarageUpgrades")
      .field("Rows", &U::Rows)
      .field("Bars", &U::Bars)
      .field("StepTexts", &U::StepTexts)
      .field("PriceTexts", &U::PriceTexts)
      .field("BuyButtons", &U::BuyButtons)
      .field("Title", &U::Title)
      .field("NotEnoughPanel", &U::NotEnoughPanel)
      .field("NotOwnedText", &U::NotOwnedText)
      .field("PurchaseSound", &U::PurchaseSound)
      .field("barWidth", &U::barWidth)
      .field("Fill", &U::Fill)
      .handler("BuyUpgrade", &U::BuyUpgrade);
}

}  // namespace vorn
