// What the player is doing this frame: touches (screen pixels, y up) and the vehicle controls.
// Sources (the window's events, the automation script) fill it before the frame's updates.
#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"

namespace vorn {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 deltaPosition;  // movement since the last frame
};

// Throttle and brake 0..1, steer -1 (left) .. 1 (right).
struct VehicleControls {
  float throttle = 0, brake = 0, steer = 0;
  friend bool operator==(const VehicleControls&, const VehicleControls&) = default;
};

class Input {
 public:
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& getTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  const std::vector<Touch>& touches() const { return touches_; }
  void setTouches(std::vector<Touch> t) { touches_ = std::move(t); }
  // True while a press is held on a UI widget; such a press is never reported as a touch, so it
  // never also turns the camera.
  bool pointerOverUi() const { return pointerOverUi_; }
  void setPointerOverUi(bool on) { pointerOverUi_ = on; }

  const VehicleControls& vehicle() const { return vehicle_; }
  void setVehicle(VehicleControls v) { vehicle_ = v; }
  // While driving is held (a start countdown) the vehicles are given no controls; the controls
  // keep what their sources set, so a pedal already pressed drives once the hold ends.
  bool drivingHeld() const { return drivingHeld_; }
  void setDrivingHeld(bool on) { drivingHeld_ = on; }
  // The game's control scheme: steering by tilting the device. The player's devices then steer
  // with the tilt (an accelerometer, or the stand-in keys and stick), and the on-screen steering
  // pedals steer no more; otherwise a tilt reading steers nothing, so a phone held at a slant
  // does not drive the vehicle off the road.
  bool steerByTilt() const { return steerByTilt_; }
  void setSteerByTilt(bool on) { steerByTilt_ = on; }
  // Letter keys ('a'..'z') that went down this frame, for keyboard shortcuts.
  bool letterPressed(char c) const { return lettersPressed_.find(c) != std::string::npos; }
  void setLettersPressed(std::string letters) { lettersPressed_ = std::move(letters); }

  // Presses of the horn (a key or a gamepad button) so far in the run; a reader compares it with
  // the count it saw last.
  int hornPresses() const { return hornPresses_; }
  void pressHorn() { ++hornPresses_; }

 private:
  std::vector<Touch> touches_;
  VehicleControls vehicle_;
  bool pointerOverUi_ = false;
  int hornPresses_ = 0;
  bool drivingHeld_ = false;
  bool steerByTilt_ = false;
  std::string lettersPressed_;
};

}  // namespace vorn
