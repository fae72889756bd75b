// The showroom's stat panel: bars for speed, grip and strength of the vehicle on show
// (Garage_Vorn_Kx::_index) with the upgrades bought for it, each a rating from 0 to 1 taken from
// the measured handling table. Refreshed every frame, as the garage's other labels are.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vorn {

class RectLayout;

class VehicleStats : public Component {
 public:
  std::vector<float> Speed, Grip, Strength;  // by vehicle, 0..1, stock
  // What each upgrade step adds: vehicle i, kind k, step s (1 to 3) at i * 12 + k * 3 + s - 1.
  std::vector<float> SpeedSteps, GripSteps, StrengthSteps;
  RectLayout* SpeedBar = nullptr;  // the fills; their width is rating x barWidth
  RectLayout* GripBar = nullptr;
  RectLayout* StrengthBar = nullptr;
  float barWidth = 120;  // points, a full bar

  void update() override;
};

}  // namespace vorn
