// The chase camera a player may choose in the settings ("CameraMode" 1) in place of the level's
// follow camera. It takes over the driven vehicle's camera object: it swings behind the vehicle's
// heading on a spring, pulls back with speed, keeps out of the ground and the scenery by sweeping
// a sphere from the vehicle toward where it wants to be, turns under the same one-finger drag as
// the follow camera and eases back behind the vehicle a moment after the finger lets go. A light
// shake follows a landing after a jump. With the setting at 0 the follow camera runs untouched;
// the setting is read every frame, so a change applies at once.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "gameplay/run_context.h"

namespace vorn {

class GamePlay_Vorn_Kx;
class TouchRotation;

class ChaseCamera : public Component {
 public:
  GamePlay_Vorn_Kx* game = nullptr;
  float distance = 8;        // metres behind at rest
  float height = 3;          // metres above the pivot at rest
  float pivotHeight = 1.2f;  // the point looked at, above the vehicle's origin
  float pullBack = 0.18f;    // extra metres per m/s of speed
  float maxPullBack = 5;
  float swing = 3.5f;           // 1/s: how fast the camera swings behind a new heading
  float rotationSpeed = 0.25f;  // degrees per pixel dragged, times the stored sensitivity
  float easeBackDelay = 1.0f;   // seconds after the drag ends
  float easeBack = 2.5f;        // 1/s
  float radius = 0.35f;         // of the camera's sphere
  float shakeMetres = 0.12f;

  void start() override;
  void update() override;
  void lateUpdate() override;

  bool active() const { return active_; }
  SceneObject* cameraObject() const;

 private:
  void takeOver(bool on);
  void look(double dt);
  void place(double dt);
  RunContext run_;
  TouchRotation* follow_ = nullptr;
  float followSpeed_ = 0;
  int appliedSensitivity_ = 100;  // the follow camera's rotationSpeed as the scene gave it
  Quat followLook_{};  // the follow camera's view when the chase took over, given back after
  bool active_ = false;
  bool fresh_ = true;  // snap to the wanted place on the first chase frame
  float yaw_ = 0, dist_ = 0;
  float lookYaw_ = 0, lookPitch_ = 0;
  double sinceDrag_ = 1e9;
  double airborne_ = 0, shake_ = 0, shakeTime_ = 0;
};

}  // namespace vorn
