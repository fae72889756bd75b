/*
 * Ties a RigidBody component to its collider: registered on awake, removed on destruction. The
 * settings are plain members, but the velocities live in the Bullet body, so they can be read or
 * set only while the collider is in the world. Setters, forces and impulses act on dynamic bodies
 * alone and then wake the body, since Bullet does not move a sleeping one.
 */
#include "engine/physics/rigid_body.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/scene_object.h"

namespace vorn {

void RigidBody::awake() {
  if (collider_) return;
  if (PhysicsWorld* w = PhysicsWorld::of(scene()))
    w->impl().add(*this);
  else
    physics_detail::warnNoWorld(*this);
}

void RigidBody::onDestroy() {
  if (collider_) collider_->world->remove(collider_);
}

// Covers a component deleted without onDestroy; after onDestroy collider_ is null and nothing
// happens.
RigidBody::~RigidBody() {
  if (collider_) collider_->world->remove(collider_);
}

void RigidBody::onPoseSet() {
  if (!collider_ || !collider_->inWorld) return;
  // A kinematic body picks the new pose up at the next step, moving (and pushing) on its way.
  if (collider_->bodyKind != BodyKind::Kinematic) collider_->world->teleport(*collider_);
}

// The mass decides for "dynamic" and unknown names just as for an empty kind: "dynamic" with mass
// 0 is static.
BodyKind RigidBody::bodyKind() const {
  if (kind == "kinematic") return BodyKind::Kinematic;
  if (kind == "static") return BodyKind::Static;
  return mass > 0 ? BodyKind::Dynamic : BodyKind::Static;
}

bool RigidBody::inWorld() const {
  return collider_ && collider_->inWorld;
}

Vec3 RigidBody::velocity() const {
  return inWorld() ? physics_detail::toVec(collider_->rigid->getLinearVelocity()) : Vec3{};
}

void RigidBody::setVelocity(Vec3 v) {
  if (!inWorld() || collider_->bodyKind != BodyKind::Dynamic) return;
  collider_->rigid->setLinearVelocity(physics_detail::toBt(v));
  collider_->rigid->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
  return inWorld() ? physics_detail::toVec(collider_->rigid->getAngularVelocity()) : Vec3{};
}

void RigidBody::setAngularVelocity(Vec3 w) {
  if (!inWorld() || collider_->bodyKind != BodyKind::Dynamic) return;
  collider_->rigid->setAngularVelocity(physics_detail::toBt(w));
  collider_->rigid->activate(true);
}

void RigidBody::addForce(Vec3 f) {
  if (!inWorld() || collider_->bodyKind != BodyKind::Dynamic) return;
  // Forces add up until the next step: two calls of 10 N in one direction push with 20 N.
  collider_->rigid->applyCentralForce(physics_detail::toBt(f));
  collider_->rigid->activate(true);
}

void RigidBody::addImpulse(Vec3 j) {
  if (!inWorld() || collider_->bodyKind != BodyKind::Dynamic) return;
  collider_->rigid->applyCentralImpulse(physics_detail::toBt(j));
  collider_->rigid->activate(true);
}

void RigidBody::teleportToObject() {
  if (collider_) collider_->world->teleport(*collider_);
}

}  // namespace vorn
