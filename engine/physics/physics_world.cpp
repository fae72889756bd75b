#include "engine/physics/physics_world.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/box_trigger.h"
#include "engine/physics/vehicle.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace vorn {
namespace physics_detail {

bool takesPart(const Component& c) {
  if (!c.enabled()) return false;
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    if (!o->activeSelf() || o->destroyed()) return false;
  return true;
}

WorldImpl::WorldImpl(Scene& s) : scene(s) {
  broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
  world.setGravity(btVector3(0, -9.81f, 0));
}

WorldImpl::~WorldImpl() {
  // Components that outlive the scene (moved to survive a load) forget this world.
  for (auto& r : vehicles) {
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
  return colliders.back().get();
}

VehicleRig* WorldImpl::add(Vehicle& v) {
  auto r = std::make_unique<VehicleRig>();
  r->id = nextId++;
  r->world = this;
  r->component = &v;
  v.rig_ = r.get();
  vehicles.push_back(std::move(r));
  return vehicles.back().get();
}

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
  byId.erase(c->id);
  std::erase_if(colliders, [c](const auto& p) { return p.get() == c; });
}

void WorldImpl::remove(VehicleRig* r) {
  if (r->inWorld) world.removeAction(r->vehicle.get());
  r->component->rig_ = nullptr;
  std::erase_if(vehicles, [r](const auto& p) { return p.get() == r; });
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
  const VehicleControls controls = rt ? rt->input().vehicle() : VehicleControls{};
  for (auto& r : vehicles)
    if (r->inWorld) driveRig(*r, controls, static_cast<float>(dt));
  applyDrag(static_cast<float>(dt));
  // maxSubSteps 0: exactly one step of dt; the engine's clock decides how many steps there are.
  world.stepSimulation(static_cast<btScalar>(dt), 0);
  ++steps;
  writeBack();
  collectContacts();
  dispatch();
}

void WorldImpl::sync() {
  for (size_t i = 0; i < colliders.size(); ++i) syncCollider(*colliders[i]);
  for (size_t i = 0; i < vehicles.size(); ++i) syncVehicle(*vehicles[i]);
}

void WorldImpl::syncCollider(Collider& c) {
  bool want = takesPart(*c.component);
  if (want && !c.built && !c.failed) {
    c.built = build(c);
    c.failed = !c.built;
  }
  if (!c.built) return;
  if (want && !c.inWorld)
    enter(c);
  else if (!want && c.inWorld)
    leave(c);
  if (c.inWorld && !(c.kind == ColliderKind::Body && c.bodyKind == BodyKind::Dynamic))
    follow(c, false);
}

void WorldImpl::syncVehicle(VehicleRig& r) {
  RigidBody* rb = r.component->object().getComponent<RigidBody>();
  if (!rb) {
    if (!r.failed)
      Log::warning("Vehicle on " + r.component->object().path() +
                   " needs a RigidBody on the same object for its chassis");
    r.failed = true;
    return;
  }
  Collider* chassis = rb->collider_;
  if (r.chassis != chassis) {
    if (r.inWorld) world.removeAction(r.vehicle.get());
    r.inWorld = false;
    r.vehicle.reset();
    r.raycaster.reset();
    r.built = false;
    r.chassis = chassis;
  }
  bool want = takesPart(*r.component) && chassis && chassis->inWorld;
  if (want && !r.built && !r.failed) {
    if (chassis->bodyKind != BodyKind::Dynamic) {
      Log::warning("Vehicle on " + r.component->object().path() +
                   " needs a dynamic RigidBody (a mass above 0) for its chassis");
      r.failed = true;
    } else {
      r.built = buildRig(r);
      r.failed = !r.built;
    }
  }
  if (!r.built) return;
  if (want && !r.inWorld) {
    world.addAction(r.vehicle.get());
    r.inWorld = true;
    resetRig(r);
  } else if (!want && r.inWorld) {
    world.removeAction(r.vehicle.get());
    r.inWorld = false;
  }
}

Vec3 worldScale(const SceneObject& o) {
  Vec3 s{1, 1, 1};
  for (const SceneObject* p = &o; p; p = p->parent()) {
    Vec3 l = p->localScale();
    s = {s.x * l.x, s.y * l.y, s.z * l.z};
  }
  return s;
}

bool WorldImpl::build(Collider& c) {
  if (c.kind == ColliderKind::Trigger) {
    BoxTrigger& t = *c.trigger;
    Vec3 s = worldScale(t.object());
    btVector3 half(std::fabs(t.size.x * s.x) * 0.5f, std::fabs(t.size.y * s.y) * 0.5f,
                   std::fabs(t.size.z * s.z) * 0.5f);
    if (!(half.x() > 0 && half.y() > 0 && half.z() > 0)) {
      Log::warning("BoxTrigger on " + t.object().path() +
                   " has an empty size: it takes no part in physics");
      return false;
    }
    c.shapes.shapes.push_back(std::make_unique<btBoxShape>(half));
    c.shapes.root = c.shapes.shapes.back().get();
    c.shapes.offset.setIdentity();
    c.shapes.offset.setOrigin(toBt(Vec3{t.center.x * s.x, t.center.y * s.y, t.center.z * s.z}));
    c.ghost = std::make_unique<btPairCachingGhostObject>();
    c.ghost->setCollisionShape(c.shapes.root);
    c.ghost->setCollisionFlags(c.ghost->getCollisionFlags() |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    c.ghost->setUserPointer(&c);
    c.group = kSensorGroup;
    c.mask = kSensorMask;
    for (SceneObject* o = &t.object(); o && !c.carrier; o = o->parent())
      c.carrier = o->getComponent<RigidBody>();
    return true;
  }

  RigidBody& b = *c.body;
  if (!b.kind.empty() && b.kind != "dynamic" && b.kind != "static" && b.kind != "kinematic")
    Log::warning("RigidBody on " + b.object().path() + ": unknown kind \"" + b.kind +
                 "\" (expected dynamic, static or kinematic); decided by its mass");
  if (b.kind == "dynamic" && !(b.mass > 0))
    Log::warning("RigidBody on " + b.object().path() +
                 ": a dynamic body needs a mass above 0; it is static");
  c.bodyKind = b.bodyKind();
  if (!buildBodyShapes(b, c.bodyKind, c.shapes)) return false;
  bool dynamic = c.bodyKind == BodyKind::Dynamic;
  btScalar mass = dynamic ? b.mass : 0;
  btVector3 inertia(0, 0, 0);
  if (dynamic) c.shapes.root->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, c.shapes.root, inertia);
  info.m_friction = b.friction;
  info.m_restitution = b.restitution;
  // Drag is ours (exponential, any value); Bullet's damping stays off.
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  c.rigid = std::make_unique<btRigidBody>(info);
  c.rigid->setUserPointer(&c);
  switch (c.bodyKind) {
    case BodyKind::Dynamic:
      c.group = kDynamicGroup;
      c.mask = kDynamicMask;
      if (!b.useGravity) {
        c.rigid->setFlags(c.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        c.rigid->setGravity(btVector3(0, 0, 0));
      }
      break;
    case BodyKind::Kinematic:
      c.group = kKinematicGroup;
      c.mask = kKinematicMask;
      c.rigid->setCollisionFlags(c.rigid->getCollisionFlags() |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
      c.rigid->setActivationState(DISABLE_DEACTIVATION);
      break;
    case BodyKind::Static:
      c.group = kStaticGroup;
      c.mask = kStaticMask;
      break;
  }
  return true;
}

void WorldImpl::enter(Collider& c) {
  SceneObject& o = c.owner();
  c.appliedPos = o.position();
  c.appliedRot = o.rotation();
  btTransform t = toBt(c.appliedPos, c.appliedRot) * c.shapes.offset;
  if (c.rigid) {
    btRigidBody& r = *c.rigid;
    r.setWorldTransform(t);
    r.setInterpolationWorldTransform(t);
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    r.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    r.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    r.clearForces();
    world.addRigidBody(&r, c.group, c.mask);
    if (c.bodyKind == BodyKind::Dynamic) r.activate(true);
  } else {
    c.ghost->setWorldTransform(t);
    world.addCollisionObject(c.ghost.get(), c.group, c.mask);
  }
  c.inWorld = true;
}

void WorldImpl::leave(Collider& c) {
  for (auto& r : vehicles)
    if (r->chassis == &c && r->inWorld) {
      world.removeAction(r->vehicle.get());
      r->inWorld = false;
    }
  world.removeCollisionObject(c.object());
  c.inWorld = false;
}

void WorldImpl::follow(Collider& c, bool asTeleport) {
  SceneObject& o = c.owner();
  Vec3 p = o.position();
  Quat q = o.rotation();
  if (p == c.appliedPos && q == c.appliedRot && !asTeleport) return;
  c.appliedPos = p;
  c.appliedRot = q;
  btTransform t = toBt(p, q) * c.shapes.offset;
  if (c.ghost) {
    c.ghost->setWorldTransform(t);
    return;
  }
  c.rigid->setWorldTransform(t);
  // A kinematic body keeps its previous pose as the interpolation pose: Bullet derives the
  // velocity it pushes with from the two. A jump must not push.
  if (c.bodyKind != BodyKind::Kinematic || asTeleport) c.rigid->setInterpolationWorldTransform(t);
}

void WorldImpl::teleport(Collider& c) {
  if (!c.inWorld || !c.rigid) return;
  if (c.bodyKind != BodyKind::Dynamic) {
    follow(c, true);
    return;
  }
  SceneObject& o = c.owner();
  btTransform t = toBt(o.position(), o.rotation()) * c.shapes.offset;
  btRigidBody& r = *c.rigid;
  r.setWorldTransform(t);
  r.setInterpolationWorldTransform(t);
  r.setLinearVelocity(btVector3(0, 0, 0));
  r.setAngularVelocity(btVector3(0, 0, 0));
  r.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  r.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  r.clearForces();
  r.activate(true);
  world.updateSingleAabb(&r);
  for (auto& v : vehicles)
    if (v->chassis == &c && v->built) resetRig(*v);
}

void WorldImpl::applyDrag(float dt) {
  for (auto& c : colliders) {
    if (!c->inWorld || c->kind != ColliderKind::Body || c->bodyKind != BodyKind::Dynamic) continue;
    float lin = std::exp(-c->body->drag * dt);
    float ang = std::exp(-c->body->angularDrag * dt);
    if (lin != 1) c->rigid->setLinearVelocity(c->rigid->getLinearVelocity() * lin);
    if (ang != 1) c->rigid->setAngularVelocity(c->rigid->getAngularVelocity() * ang);
  }
}

void WorldImpl::writeBack() {
  for (auto& c : colliders) {
    if (!c->inWorld || c->kind != ColliderKind::Body || c->bodyKind != BodyKind::Dynamic) continue;
    btTransform t = c->rigid->getWorldTransform() * c->shapes.offset.inverse();
    c->owner().setWorldPoseSilently(toVec(t.getOrigin()), toQuat(t.getRotation()));
  }
  for (auto& r : vehicles)
    if (r->inWorld) poseWheels(*r);
}

void WorldImpl::collectContacts() {
  contacts.begin();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    auto* a = static_cast<Collider*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<Collider*>(m->getBody1()->getUserPointer());
    if (!a || !b) continue;
    if (a->kind == ColliderKind::Trigger && b->kind == ColliderKind::Trigger) continue;
    Collider* trig = a->kind == ColliderKind::Trigger ? a : (b->kind == ColliderKind::Trigger ? b : nullptr);
    if (trig) {
      Collider* other = trig == a ? b : a;
      if (trig->carrier && other->body == trig->carrier) continue;
    }
    float d = m->getContactPoint(0).getDistance();
    for (int p = 1; p < points; ++p) d = std::min(d, m->getContactPoint(p).getDistance());
    contacts.add(a->id, b->id, d);
  }
  events_.clear();
  for (auto [x, y] : contacts.finish()) {
    Collider* a = find(x);
    Collider* b = find(y);
    if (!a || !b) continue;
    if (a->kind == ColliderKind::Trigger)
      events_.push_back({x, y, true});
    else if (b->kind == ColliderKind::Trigger)
      events_.push_back({y, x, true});
    else
      events_.push_back({x, y, false});
  }
}

void WorldImpl::dispatch() {
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& e : events) {
    // Looked up again before every call: a handler may have switched either party off.
    auto live = [this, &e]() {
      Collider* a = find(e.a);
      Collider* b = find(e.b);
      return a && b && takesPart(*a->component) && takesPart(*b->component);
    };
    auto send = [&live](SceneObject& receiver, SceneObject& other, bool trigger) {
      for (size_t i = 0; i < receiver.components().size(); ++i) {
        if (!live()) return;
        Component& comp = *receiver.components()[i];
        if (!comp.enabled()) continue;
        if (trigger)
          comp.onTriggerEnter(other);
        else
          comp.onCollisionEnter(other);
      }
    };
    if (!live()) continue;
    SceneObject& first = find(e.a)->owner();
    SceneObject& second = find(e.b)->owner();
    if (e.trigger) {
      send(second, first, true);  // the body's object hears of the trigger first
      send(first, second, true);
    } else {
      send(first, second, false);
      send(second, first, false);
    }
  }
}

}  // namespace physics_detail

PhysicsWorld::PhysicsWorld(Scene& scene)
    : impl_(std::make_unique<physics_detail::WorldImpl>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::of(const Scene* scene) {
  return scene ? scene->system<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::fixedStep(double dt) { impl_->step(dt); }

Vec3 PhysicsWorld::gravity() const { return physics_detail::toVec(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) { impl_->world.setGravity(physics_detail::toBt(g)); }

int64_t PhysicsWorld::stepCount() const { return impl_->steps; }

int PhysicsWorld::objectsInWorld() const { return impl_->inWorldCount(); }

SceneSystemFactory physicsSystemFactory() {
  return [](Scene& s) -> std::unique_ptr<SceneSystem> { return std::make_unique<PhysicsWorld>(s); };
}

}  // namespace vorn
