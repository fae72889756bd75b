/*
 * Merges keyboard, gamepad, pedals and tilt into one set of vehicle controls, and passes these
 * with touches and the UI flag to Input. The helpers below keep no state; InputFeed remembers what
 * was active last frame, and TiltStandIn its lean.
 */
#include "engine/platform/input_feed.h"

#include <algorithm>
#include <cmath>

namespace vorn {

void InputFeed::apply(Input& in, std::vector<Touch> touches, bool pointerOverUi,
                      VehicleControls vehicle) {
  bool haveTouches = !touches.empty();
  // The extra call after the last touch delivers the empty list; without it Input would keep the
  // old touches. The flag and the controls below work alike.
  if (haveTouches || touchesLast_) in.setTouches(std::move(touches));
  touchesLast_ = haveTouches;
  if (pointerOverUi || overUiLast_) in.setPointerOverUi(pointerOverUi);
  overUiLast_ = pointerOverUi;
  bool driving = !(vehicle == VehicleControls{});
  if (driving || vehicleLast_) in.setVehicle(vehicle);
  vehicleLast_ = driving;
}

VehicleControls combineControls(std::initializer_list<VehicleControls> sources) {
  VehicleControls out;
  for (const VehicleControls& s : sources) {
    out.throttle = std::max(out.throttle, s.throttle);
    out.brake = std::max(out.brake, s.brake);
    // Steering adds up, so left on one device and right on another cancel out.
    out.steer += s.steer;
  }
  out.throttle = std::clamp(out.throttle, 0.0f, 1.0f);
  out.brake = std::clamp(out.brake, 0.0f, 1.0f);
  out.steer = std::clamp(out.steer, -1.0f, 1.0f);
  return out;
}

VehicleControls chooseControls(const ControlSources& s, bool steerByTilt) {
  VehicleControls pedals = s.pedals, tilt;
  if (steerByTilt) {
    pedals.steer = 0;
    tilt.steer = tiltToSteer(s.tiltLateral);
  }
  return combineControls({s.keyboard, s.pad, pedals, tilt});
}

void TiltStandIn::step(bool left, bool right, float stick, double dt) {
  // At 60 frames a second this is 1 degree per frame.
  const float turn = kDegreesPerSecond * static_cast<float>(dt);
  const int want = (right ? 1 : 0) - (left ? 1 : 0);
  if (want != 0)
    keys_ = std::clamp(keys_ + static_cast<float>(want) * turn, -kMaxDegrees, kMaxDegrees);
  else
    keys_ = keys_ > 0 ? std::max(0.0f, keys_ - turn) : std::min(0.0f, keys_ + turn);
  // The stick is added afresh each step and not stored in keys_, so letting it go removes its lean
  // at once.
  degrees_ =
      std::clamp(keys_ + std::clamp(stick, -1.0f, 1.0f) * kMaxDegrees, -kMaxDegrees, kMaxDegrees);
}

float TiltStandIn::lateral() const {
  return 9.80665f * std::sin(degrees_ * 3.14159265f / 180.0f);
}

float axisToUnit(int value, float deadZone) {
  float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
  float a = std::fabs(v);
  if (a <= deadZone) return 0;
  // Rescaled so that output starts from 0 at the edge of the dead zone: with a zone of 0.2, an
  // input of 0.6 gives 0.5.
  return std::copysign((a - deadZone) / (1 - deadZone), v);
}

float tiltToSteer(float lateral) {
  constexpr float g = 9.80665f;
  // Shaking can read more than 1 g, and asin is undefined beyond 1.
  float s = std::clamp(lateral / g, -1.0f, 1.0f);
  float degrees = std::asin(s) * 180.0f / 3.14159265f;
  float a = std::fabs(degrees);
  if (a < 3) return 0;
  // A tilt of 16.5 degrees gives 13.5 / 27 = 0.5.
  return std::copysign(std::min(1.0f, (a - 3) / 27.0f), degrees);
}

}  // namespace vorn
