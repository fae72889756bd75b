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

// What each of the player's devices asks of the vehicle this frame.
struct ControlSources {
  VehicleControls keyboard, pad, pedals;
  float tiltLateral = 0;  // the device's lateral acceleration, m/s^2 (see tiltToSteer)
};

// The controls the devices give together. Steering by tilt: the tilt steers and the pedals'
// steering does not (their throttle and brake still count); otherwise the reverse. Keys and
// gamepads steer in either scheme.
VehicleControls chooseControls(const ControlSources& s, bool steerByTilt);

// A device tilt for machines without an accelerometer: two keys lean it, 60 degrees a second up
// to 30 either way, and it comes back level at the same rate once both are let go; a gamepad's
// stick (-1..1) leans it in proportion, on top.
class TiltStandIn {
 public:
  static constexpr float kMaxDegrees = 30, kDegreesPerSecond = 60;
  void step(bool left, bool right, float stick, double dt);
  float degrees() const { return degrees_; }  // negative: leaning left
  // As an accelerometer across the screen would read it (m/s^2).
  float lateral() const;

 private:
  float keys_ = 0, degrees_ = 0;
};

// Throttle and brake: the strongest source; steer: the sum, clamped to -1..1.
VehicleControls combineControls(std::initializer_list<VehicleControls> sources);

// A stick or trigger value (-32768..32767) as -1..1, with a dead zone around 0 (fraction).
float axisToUnit(int value, float deadZone);

// Steering from the accelerometer's reading across the screen (m/s^2, landscape): full lock at
// 30 degrees of tilt, nothing inside 3 degrees.
float tiltToSteer(float lateralAcceleration);

}  // namespace vorn
