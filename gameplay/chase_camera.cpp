#include "gameplay/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/vehicle.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "gameplay/touch_rotation.h"

namespace vorn {
namespace {

float wrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}

float yawOf(Vec3 f) {
  return std::atan2(f.x, f.z) / kDegToRad;
}

// Share of the way a spring of `rate` 1/s closes in `dt` seconds.
float approach(float rate, double dt) {
  return 1.0f - std::exp(-rate * static_cast<float>(dt));
}

int storedSensitivity() {
  const int s = hasPrefs() ? prefs().getInt(keys::CameraSensitivity) : 0;
  return s > 0 ? std::min(s, 300) : 100;
}

}  // namespace

SceneObject* ChaseCamera::cameraObject() const {
  return follow_ ? &follow_->object() : nullptr;
}

void ChaseCamera::start() {
  run_ = currentRun(game);
  if (run_.vehicle) follow_ = run_.vehicle->getComponentInChildren<TouchRotation>();
  if (follow_) followSpeed_ = follow_->rotationSpeed;
}

void ChaseCamera::takeOver(bool on) {
  if (!follow_ || on == active_) return;
  active_ = on;
  if (on) {
    followLook_ = follow_->object().rotation();
    fresh_ = true;
  } else {
    // The follow camera goes on from the view it had, at its own offset (its next follow).
    follow_->object().setRotation(followLook_);
  }
  follow_->setEnabled(!on);
}

void ChaseCamera::look(double dt) {
  Runtime* rt = Runtime::current();
  const Input& in = rt->input();
  sinceDrag_ += dt;
  if (in.touchCount() > 0 && in.getTouch(0).phase == TouchPhase::Moved) {
    const float k = rotationSpeed * static_cast<float>(storedSensitivity()) / 100.0f;
    const Vec2 d = in.getTouch(0).deltaPosition;
    // As the follow camera: dragging right turns the view left, dragging up tilts it down.
    lookYaw_ = wrapDegrees(lookYaw_ - d.x * k);
    lookPitch_ = std::clamp(lookPitch_ + d.y * k, -20.0f, 60.0f);
    sinceDrag_ = 0;
  } else if (sinceDrag_ > easeBackDelay) {
    const float a = approach(easeBack, dt);
    lookYaw_ -= lookYaw_ * a;
    lookPitch_ -= lookPitch_ * a;
  }
}

void ChaseCamera::place(double dt) {
  SceneObject& cam = follow_->object();
  const Vec3 pivot = run_.vehicle->position() + Vec3::up() * pivotHeight;
  const float heading = yawOf(run_.vehicle->forward());
  const float speed = run_.drive ? run_.drive->speed() : 0;
  const float wantDist = distance + std::min(speed * pullBack, maxPullBack);
  if (fresh_) {
    yaw_ = heading;
    dist_ = wantDist;
    fresh_ = false;
  } else {
    yaw_ = wrapDegrees(yaw_ + wrapDegrees(heading - yaw_) * approach(swing, dt));
    dist_ += (wantDist - dist_) * approach(2.0f, dt);
  }
  const float pitch = std::atan2(height, distance) / kDegToRad + lookPitch_;
  const Quat turn = Quat::axisAngle(Vec3::up(), yaw_ + lookYaw_);
  const Vec3 back = turn * Vec3{0, 0, -1};
  // The arm from the pivot keeps its rest angle and grows with the pull-back.
  const float arm = std::hypot(distance, height) * dist_ / std::max(distance, 0.1f);
  const float cp = std::cos(pitch * kDegToRad), sp = std::sin(pitch * kDegToRad);
  Vec3 wanted = pivot + back * (arm * cp) + Vec3::up() * (arm * sp);

  // A landing after a jump: a short shake, stronger after a longer flight.
  bool grounded = false;
  if (run_.drive)
    for (int w = 0; w < 4; ++w) grounded = grounded || run_.drive->wheelOnGround(w);
  if (!grounded) {
    airborne_ += dt;
  } else {
    if (airborne_ > 0.35) shake_ = std::min(0.4, 0.15 + airborne_ * 0.2);
    airborne_ = 0;
  }
  if (shake_ > 0) {
    shakeTime_ += dt;
    const float s = shakeMetres * static_cast<float>(shake_ / 0.4);
    wanted += Vec3{std::sin(static_cast<float>(shakeTime_) * 71.0f),
                   std::sin(static_cast<float>(shakeTime_) * 53.0f), 0} *
              s;
    shake_ = std::max(0.0, shake_ - dt);
  }

  // Keep out of the ground and the scenery: stop short of the first static body on the way.
  if (const PhysicsWorld* world = PhysicsWorld::of(object().scene())) {
    const float f = world->sphereCast(pivot, wanted, radius);
    if (f < 1) wanted = pivot + (wanted - pivot) * std::max(0.0f, f - 0.02f);
  }
  cam.setPosition(wanted);
  const Vec3 toPivot = normalize(pivot - wanted);
  const float camYaw = yawOf(toPivot);
  const float camPitch = -std::asin(std::clamp(toPivot.y, -1.0f, 1.0f)) / kDegToRad;
  cam.setRotation(Quat::axisAngle(Vec3::up(), camYaw) * Quat::axisAngle(Vec3::right(), camPitch));
}

void ChaseCamera::update() {
  if (!follow_ || !run_.vehicle) return;
  // The stored sensitivity scales the follow camera's turn too; absent, it keeps the scene's.
  if (const int s = storedSensitivity(); s != appliedSensitivity_) {
    follow_->rotationSpeed = followSpeed_ * static_cast<float>(s) / 100.0f;
    appliedSensitivity_ = s;
  }
  // Here, not in lateUpdate: the follow camera given back takes its view up in its own
  // lateUpdate of this frame, before the vehicle moves again.
  takeOver(hasPrefs() && prefs().getInt(keys::CameraMode) == 1);
}

void ChaseCamera::lateUpdate() {
  Runtime* rt = Runtime::current();
  if (!rt || !follow_ || !run_.vehicle || !active_) return;
  const double dt = rt->clock().unscaledDeltaTime();
  look(dt);
  place(dt);
}

}  // namespace vorn
