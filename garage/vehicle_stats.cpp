#include "garage/vehicle_stats.h"

#include <algorithm>

#include "engine/ui/widgets.h"
#include "garage/garage_vorn_kx.h"

namespace vorn {
namespace {

void fill(RectLayout* bar, const std::vector<float>& ratings, int index, float full) {
  if (!bar || bar->size.size() < 2) return;
  // A vehicle the list does not rate shows an empty bar.
  float r = index >= 0 && static_cast<size_t>(index) < ratings.size()
                ? ratings[static_cast<size_t>(index)]
                : 0.0f;
  bar->size[0] = std::clamp(r, 0.0f, 1.0f) * full;
}

}  // namespace

void VehicleStats::update() {
  const int i = Garage_Vorn_Kx::_index;
  fill(SpeedBar, Speed, i, barWidth);
  fill(GripBar, Grip, i, barWidth);
  fill(StrengthBar, Strength, i, barWidth);
}

}  // namespace vorn
