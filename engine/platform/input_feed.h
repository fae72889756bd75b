// Hands the window's input to Input once a frame. The window owns the player's devices, but an
// automation script may drive the same Input between frames: the feed writes touches, the
// UI-press flag and the vehicle controls only while the player's devices report something (and
// once more when they fall quiet), so a script's values stand whenever the player is idle.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/input/input.h"

namespace vorn {

class InputFeed {
 public:
  void apply(Input& in, std::vector<Touch> touches, bool pointerOverUi, VehicleControls vehicle);

 private:
  bool touchesLast_ = false, overUiLast_ = false, vehicleLast_ = false;
};

// Throttle and brake: the strongest source; steer: the sum, clamped to -1..1.
VehicleControls combineControls(std::initializer_list<VehicleControls> sources);

// A stick or trigger value (-32768..32767) as -1..1, with a dead zone around 0 (fraction).
float axisToUnit(int value, float deadZone);

// Steering from the accelerometer's reading across the screen (m/s^2, landscape): full lock at
// 30 degrees of tilt, nothing inside 3 degrees.
float tiltToSteer(float lateralAcceleration);

}  // namespace vorn
