/*
 * Enters a box trigger into its scene's physics world on awake, takes it out on destruction, and
 * passes pose changes on while its collider is in the world.
 */
#include "engine/physics/box_trigger.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace vorn {

void BoxTrigger::awake() {
  if (collider_) return;
  if (PhysicsWorld* w = PhysicsWorld::of(scene()))
    w->impl().add(*this);
  else
    physics_detail::warnNoWorld(*this);
}

void BoxTrigger::onDestroy() {
  if (collider_) collider_->world->remove(collider_);
}

BoxTrigger::~BoxTrigger() {
  if (collider_) collider_->world->remove(collider_);
}

void BoxTrigger::onPoseSet() {
  if (collider_ && collider_->inWorld) collider_->world->follow(*collider_, false);
}

}  // namespace vorn
