#include "gameplay/touch_rotation.h"

#include "engine/base/log.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"

namespace vorn {

Quat TouchRotation::look() const {
  // Only the parent moved since the last write: the view is still the one written. Anything
  // else (a root camera, or someone setting the camera itself) is the camera's own orientation.
  if (object().parent() && object().localRotation() == localSeen_) return look_;
  return object().rotation();
}

void TouchRotation::setLook(Quat q) {
  object().setRotation(q);
  look_ = q;
  localSeen_ = object().localRotation();
}

void TouchRotation::start() {
  setLook(object().rotation());
  if (!player) {
    Log::warning(object().path() + ": TouchRotation has no player to follow");
    return;
  }
  offset = object().position() - player->position();
}

void TouchRotation::update() {
  Runtime* rt = Runtime::current();
  if (!rt) return;
  const Input& in = rt->input();
  // Any moving first finger looks around, also one sliding over a button or a pedal.
  if (in.touchCount() == 0) return;
  const Touch& touch = in.getTouch(0);
  if (touch.phase != TouchPhase::Moved) return;
  // Pixels, not seconds: the view turns the same at any frame rate and while paused. Both turns
  // are about world axes, applied on the world side of the current orientation.
  const Vec2 d = touch.deltaPosition;
  Quat q = Quat::axisAngle(Vec3::right(), d.y * rotationSpeed) * look();
  q = Quat::axisAngle(Vec3::up(), -(d.x * rotationSpeed)) * q;
  setLook(q.normalized());
}

void TouchRotation::lateUpdate() {
  if (!player) return;
  const Quat q = look();
  object().setPosition(player->position() + offset);
  if (object().parent()) setLook(q);
}

}  // namespace vorn
