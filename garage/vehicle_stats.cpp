#include "garage/vehicle_stats.h"

#include <algorithm>

#include "core/prefs.h"
#include "core/upgrades.h"
#include "engine/ui/widgets.h"
#include "garage/garage_vorn_kx.h"

namespace vorn {
namespace {

constexpr size_t kPerVehicle = game::kUpgradeKinds * game::kUpgradeSteps;

void fill(RectLayout* bar, const std::vector<float>& ratings, const std::vector<float>& gains,
          int index, const UpgradeSteps& steps, float full) {
  if (!bar || bar->size.size() < 2) return;
  // A vehicle the list does not rate shows an empty bar; a step it does not list adds nothing.
  if (index < 0 || static_cast<size_t>(index) >= ratings.size()) {
    bar->size[0] = 0;
    return;
  }
  const auto i = static_cast<size_t>(index);
  float r = ratings[i];
  for (size_t k = 0; k < steps.size(); ++k)
    if (steps[k] > 0) {
      size_t at = i * kPerVehicle + k * game::kUpgradeSteps + static_cast<size_t>(steps[k] - 1);
      if (at < gains.size()) r += gains[at];
    }
  bar->size[0] = std::clamp(r, 0.0f, 1.0f) * full;
}

}  // namespace

void VehicleStats::update() {
  const int i = Garage_Vorn_Kx::_index;
  // The upgrade sheet warns about an edited step; the panel reads it quietly.
  UpgradeSteps steps{};
  if (i >= 0 && i < game::kVehicleCount) steps = storedUpgrades(prefs(), i, false);
  fill(SpeedBar, Speed, SpeedSteps, i, steps, barWidth);
  fill(GripBar, Grip, GripSteps, i, steps, barWidth);
  fill(StrengthBar, Strength, StrengthSteps, i, steps, barWidth);
}

}  // namespace vorn
