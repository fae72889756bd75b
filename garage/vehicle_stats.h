// The showroom's stat panel: bars for speed, grip and strength of the vehicle on show
// (Garage_Vorn_Kx::_index), each a rating from 0 to 1 per vehicle taken from the measured
// handling table. Refreshed every frame, as the garage's other labels are.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vorn {

class RectLayout;

class VehicleStats : public Component {
 public:
  std::vector<float> Speed, Grip, Strength;  // by vehicle, 0..1
  RectLayout* SpeedBar = nullptr;            // the fills; their width is rating x barWidth
  RectLayout* GripBar = nullptr;
  RectLayout* StrengthBar = nullptr;
  float barWidth = 120;  // points, a full bar

  void update() override;
};

}  // namespace vorn
