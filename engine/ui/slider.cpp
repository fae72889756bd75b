#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/widgets.h"

namespace vorn {

void Slider::setValue(float v) {
  // Whole steps stay whole: ten presses of 0.1 reach exactly 1.
  value = std::clamp(std::round(v * 1000.0f) / 1000.0f, 0.0f, 1.0f);
  if (fill) {
    if (fill->size.size() < 2) fill->size.resize(2, 0);
    fill->size[0] = value * fillWidth;
  }
  if (valueLabel)
    valueLabel->text = std::to_string(static_cast<int>(std::lround(value * 100))) + " %";
}

}  // namespace vorn
