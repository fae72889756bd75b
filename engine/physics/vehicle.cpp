#include "engine/physics/vehicle.h"

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/scene_object.h"

namespace vorn {

void Vehicle::awake() {
  if (rig_) return;
  if (PhysicsWorld* w = PhysicsWorld::of(scene()))
    w->impl().add(*this);
  else
    physics_detail::warnNoWorld(*this);
}

void Vehicle::onDestroy() {
  if (rig_) rig_->world->remove(rig_);
}

Vehicle::~Vehicle() {
  if (rig_) rig_->world->remove(rig_);
}

void Vehicle::onPoseSet() {
  // The RigidBody on this object hears of the pose too; teleporting twice is harmless, and this
  // way the wheels are reset after the chassis moved whichever component comes first.
  if (RigidBody* b = body()) b->teleportToObject();
}

RigidBody* Vehicle::body() const {
  return object().getComponent<RigidBody>();
}

bool Vehicle::inWorld() const {
  return rig_ && rig_->inWorld;
}

float Vehicle::speed() const {
  RigidBody* b = body();
  if (!b) return 0;
  Vec3 v = b->velocity();
  return std::sqrt(v.x * v.x + v.z * v.z);
}

float Vehicle::forwardSpeed() const {
  RigidBody* b = body();
  return b ? dot(b->velocity(), object().forward()) : 0;
}

void Vehicle::teleport(Vec3 position, Quat rotation) {
  object().setWorldPoseSilently(position, rotation.normalized());
  if (RigidBody* b = body()) b->teleportToObject();
}

float Vehicle::steering() const {
  return rig_ ? rig_->steer : 0;
}

bool Vehicle::wheelOnGround(int wheel) const {
  if (!rig_ || wheel < 0 || static_cast<size_t>(wheel) >= rig_->onGround.size()) return false;
  return rig_->onGround[static_cast<size_t>(wheel)];
}

}  // namespace vorn
