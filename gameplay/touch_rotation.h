// The level camera: rides at a fixed world offset from the followed vehicle and turns its view in
// place under a one-finger drag. The camera never orbits: its position does not depend on its
// orientation.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace vorn {

class TouchRotation : public Component {
 public:
  SceneObject* player = nullptr;  // the followed object
  float rotationSpeed = 2.0f;     // degrees of turn per screen pixel dragged

 private:
  Vec3 offset{};  // camera minus player, world space, captured at start

 public:
  // Settings kept for the scene; no operation reads them (the vertical turn is not limited).
  float rotationSmoothing = 0.02f;
  float verticalMaxAngle = 80.0f;
  Vec2 rotationSensitivity{3.0f, 3.0f};
  bool useShake = true;

  void start() override;
  void update() override;      // touch look
  void lateUpdate() override;  // follow, after every update of the frame

  Vec3 capturedOffset() const { return offset; }

 private:
  // The camera may sit inside the vehicle it follows (so that it is shown with that vehicle);
  // the vehicle's turning must not reach the view. `look_` is the world orientation last given,
  // valid while the camera's own local orientation is still the one written with it.
  Quat look() const;
  void setLook(Quat q);
  Quat look_{};
  Quat localSeen_{};
};

}  // namespace vorn
