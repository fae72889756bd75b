// A value from 0 to 1 shown as a bar that fills from the left, stepped by two buttons (the
// scene wires their on-click to Decrease and Increase); an optional label shows it in percent.
#pragma once

#include "engine/scene/component.h"

namespace vorn {

class RectLayout;
class TextLabel;

class Slider : public Component {
 public:
  float value = 1;
  float step = 0.1f;
  RectLayout* fill = nullptr;  // its width is set to value * fillWidth
  float fillWidth = 200;
  TextLabel* valueLabel = nullptr;

  void start() override { setValue(value); }
  void setValue(float v);
  void Increase() { setValue(value + step); }
  void Decrease() { setValue(value - step); }
};

}  // namespace vorn
