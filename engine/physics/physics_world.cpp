/*
 * Runs a scene's physics: it keeps a collider record per body or trigger and a rig per vehicle,
 * steps Bullet and copies the results back to the scene objects. WorldImpl owns the records;
 * components hold plain pointers to them, which both removal and the world's destructor reset.
 * Adding a component only creates its record and marks the sync stale; step calls sync before
 * anything else. Each step leaves a start and an end pose per moving body, which drawPose blends
 * for frames between steps.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/physics/box_trigger.h"
#include "engine/physics/vehicle.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace vorn {
namespace physics_detail {

bool takesPart(const Component& c) {
  const SceneObject& o = c.object();
  return c.enabled() && o.activeInHierarchy() && o.aliveInHierarchy();
}

WorldImpl::WorldImpl(Scene& s) : scene(s) {
  // Bullet's ghost objects learn of their overlapping pairs through this callback; without it
  // their overlap lists stay empty.
  broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
  world.setGravity(btVector3(0, -9.81f, 0));
}

WorldImpl::~WorldImpl() {
  // Components that outlive the scene (moved to survive a load) forget this world.
  for (auto& r : vehicles) {
    // Actions and objects leave the Bullet world before their records are freed below, because
    // that world keeps plain pointers to them.
    if (r->inWorld) world.removeAction(r->vehicle.get());
    r->component->rig_ = nullptr;
  }
  for (auto& c : colliders) {
    if (c->inWorld) world.removeCollisionObject(c->object());
    if (c->body) c->body->collider_ = nullptr;
    if (c->trigger) c->trigger->collider_ = nullptr;
  }
  vehicles.clear();
  colliders.clear();
}

// Ids come from one counter shared with triggers and vehicles, so a lower id means an earlier
// registration.
Collider* WorldImpl::add(RigidBody& b) {
  auto c = std::make_unique<Collider>();
  c->id = nextId++;
  c->kind = ColliderKind::Body;
  c->world = this;
  c->component = &b;
  c->body = &b;
  b.collider_ = c.get();
  byId[c->id] = c.get();
  colliders.push_back(std::move(c));
  syncStale = true;
  return colliders.back().get();
}

Collider* WorldImpl::add(BoxTrigger& t) {
  auto c = std::make_unique<Collider>();
  c->id = nextId++;
  c->kind = ColliderKind::Trigger;
  c->world = this;
  c->component = &t;
  c->trigger = &t;
  t.collider_ = c.get();
  byId[c->id] = c.get();
  colliders.push_back(std::move(c));
  syncStale = true;
  return colliders.back().get();
}

VehicleRig* WorldImpl::add(Vehicle& v) {
  auto r = std::make_unique<VehicleRig>();
  r->id = nextId++;
  r->world = this;
  r->component = &v;
  v.rig_ = r.get();
  vehicles.push_back(std::move(r));
  syncStale = true;
  return vehicles.back().get();
}

// Frees c, so the caller's pointer is dead afterwards. The component's own pointer is nulled on
// the way, which keeps its destructor from removing the same collider again after onDestroy.
void WorldImpl::remove(Collider* c) {
  if (c->inWorld) leave(*c);
  for (auto& r : vehicles)
    if (r->chassis == c) {
      // The Bullet vehicle points at this body: it is rebuilt if another body comes.
      r->vehicle.reset();
      r->raycaster.reset();
      r->chassis = nullptr;
      r->built = false;
    }
  if (c->body) c->body->collider_ = nullptr;
  if (c->trigger) c->trigger->collider_ = nullptr;
  // Must come before the next line, which frees c and its id with it.
  byId.erase(c->id);
  std::erase_if(colliders, [c](const auto& p) { return p.get() == c; });
  syncStale = true;
}

void WorldImpl::remove(VehicleRig* r) {
  if (r->inWorld) world.removeAction(r->vehicle.get());
  r->component->rig_ = nullptr;
  // An entry left behind would lead drawPose to a freed rig.
  std::erase_if(wheelOf, [r](const auto& entry) { return entry.second.first == r; });
  std::erase_if(vehicles, [r](const auto& p) { return p.get() == r; });
  syncStale = true;
}

Collider* WorldImpl::find(int id) const {
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : it->second;
}

int WorldImpl::inWorldCount() const {
  int n = 0;
  for (auto& c : colliders) n += c->inWorld ? 1 : 0;
  return n;
}

void WorldImpl::step(double dt) {
  sync();
  Runtime* rt = Runtime::current();
  // While driving is held, or with no current runtime, the rigs are still driven, but with default
  // controls.
  const VehicleControls controls =
      rt && !rt->input().drivingHeld() ? rt->input().vehicle() : VehicleControls{};
  for (auto& r : vehicles)
    if (r->inWorld) {
      driveRig(*r, controls, static_cast<float>(dt));
      applySurfaces(*r);
    }
  applyDrag(static_cast<float>(dt));
  noteStepStart();
  // maxSubSteps 0: exactly one step of dt; the engine's clock decides how many steps there are.
  world.stepSimulation(static_cast<btScalar>(dt), 0);
  ++steps;
  // Poses are written back before any callback runs, so handlers read this step's positions.
  // Dispatch comes last because handlers may move or hide objects.
  writeBack();
  collectContacts();
  dispatch();
}

void WorldImpl::applyDrag(float dt) {
  for (Collider* c : moving) {
    // With a drag of 7.5 and dt 0.02 the factor is exp(-0.15), about 0.86. Without drag it is
    // exactly 1 and the velocity is left as it is.
    float lin = std::exp(-c->body->drag * dt);
    float ang = std::exp(-c->body->angularDrag * dt);
    if (lin != 1) c->rigid->setLinearVelocity(c->rigid->getLinearVelocity() * lin);
    if (ang != 1) c->rigid->setAngularVelocity(c->rigid->getAngularVelocity() * ang);
  }
}

void WorldImpl::noteStepStart() {
  // The object's pose, not the last step's end: game code may have teleported the body since.
  for (Collider* c : moving) c->stepFrom = {c->owner().position(), c->owner().rotation()};
}

void WorldImpl::writeBack() {
  for (Collider* c : moving) {
    // The Bullet body sits at the object's pose times shapes.offset, so the inverse takes the
    // offset off again to get the object's pose.
    btTransform t = c->rigid->getWorldTransform() * c->shapes.offset.inverse();
    SceneObject& o = c->owner();
    o.setWorldPoseSilently(toVec(t.getOrigin()), toQuat(t.getRotation()));
    // Read back, so that "the object is still where the step left it" is an exact comparison.
    c->stepTo = {o.position(), o.rotation()};
  }
  for (auto& r : vehicles)
    if (r->inWorld) {
      noteWheelContacts(*r);
      recordWheels(*r, false);
    }
}

bool WorldImpl::drawPose(const SceneObject& o, float t, Vec3& position, Quat& rotation) const {
  // A body is drawn between its step poses only while its object is still where the last step
  // (or teleport) put it: anything else moved it since, and it is drawn where it is.
  auto between = [&](const Collider& c, Vec3& p, Quat& q) {
    if (!c.inWorld || c.kind != ColliderKind::Body || c.bodyKind != BodyKind::Dynamic) return false;
    const SceneObject& owner = c.owner();
    if (owner.position() != c.stepTo.position || owner.rotation() != c.stepTo.rotation)
      return false;
    // At t = 0.25 a body that went from x = 2 to x = 4 is drawn at x = 2.5.
    p = lerp(c.stepFrom.position, c.stepTo.position, t);
    q = slerp(c.stepFrom.rotation, c.stepTo.rotation, t).normalized();
    return true;
  };
  if (RigidBody* b = o.getComponent<RigidBody>(); b && b->collider_ && b->collider_->world == this)
    return between(*b->collider_, position, rotation);
  auto wheel = wheelOf.find(&o);
  if (wheel == wheelOf.end()) return false;
  const VehicleRig& r = *wheel->second.first;
  const size_t i = wheel->second.second;
  // An entry counts only while the rig still lists this very object at that index; after a change
  // of the wheel list it may not.
  if (!r.inWorld || !r.chassis || i >= r.wheelObjects.size() || r.wheelObjects[i] != &o)
    return false;
  Vec3 p;
  Quat q;
  // A wheel is placed on the chassis as drawn at the same t. If the chassis was moved since the
  // step, its wheels are not blended either.
  if (!between(*r.chassis, p, q)) return false;
  return drawWheel(r, i, t, toBt(p, q) * r.chassis->shapes.offset, position, rotation);
}

void WorldImpl::frameEnd() {
  for (auto& r : vehicles)
    if (r->inWorld && !r->wheelsPosed) poseWheels(*r);
}

void warnNoWorld(const Component& c) {
  // One line for the whole run: a scene without a physics world is an app wiring mistake.
  static bool warned = false;
  if (warned) return;
  warned = true;
  Log::warning("physics component on " + c.object().path() +
               ": its scene has no physics world (register physicsSystemFactory with the runtime)");
}

}  // namespace physics_detail

PhysicsWorld::PhysicsWorld(Scene& scene)
    : impl_(std::make_unique<physics_detail::WorldImpl>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::of(const Scene* scene) {
  return scene ? scene->system<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::fixedStep(double dt) {
  impl_->step(dt);
}

void PhysicsWorld::frameEnd() {
  impl_->frameEnd();
}

bool PhysicsWorld::drawPose(const SceneObject& object, float stepFraction, Vec3& position,
                            Quat& rotation) const {
  // Clamping keeps the blend between the two step poses: a fraction of 1.2 draws the end pose, not
  // a guess beyond it.
  return impl_->drawPose(object, std::clamp(stepFraction, 0.0f, 1.0f), position, rotation);
}

Vec3 PhysicsWorld::gravity() const {
  return physics_detail::toVec(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(Vec3 g) {
  impl_->world.setGravity(physics_detail::toBt(g));
}

int64_t PhysicsWorld::stepCount() const {
  return impl_->steps;
}

int PhysicsWorld::objectsInWorld() const {
  return impl_->inWorldCount();
}

SceneSystemFactory physicsSystemFactory() {
  return [](Scene& s) -> std::unique_ptr<SceneSystem> { return std::make_unique<PhysicsWorld>(s); };
}

}  // namespace vorn
