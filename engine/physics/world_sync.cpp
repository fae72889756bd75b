// Keeping the Bullet world in step with the scene: building collision objects the first time
// their component takes part, taking them out and back in as objects are hidden and shown, and
// following the poses that game code sets. Whether each collider takes part is looked at again
// only when the scene's structure has changed; a step otherwise follows the poses of the
// colliders in the world and nothing else.
#include <cmath>

#include "engine/base/log.h"
#include "engine/physics/box_trigger.h"
#include "engine/physics/vehicle.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace vorn::physics_detail {

// The short path re-poses only the colliders in `following`. Dynamic bodies are not in that list,
// because the simulation poses them and their objects follow. `syncStale` forces the full pass
// even when the scene's version has not moved.
void WorldImpl::sync() {
  if (syncStale || scene.version() != syncedVersion) {
    fullSync();
    return;
  }
  for (Collider* c : following) follow(*c, false);
}

// Colliders go before vehicles because syncVehicle() asks whether the chassis is in the world: a
// body that enters in this pass gets its vehicle in the same pass.
void WorldImpl::fullSync() {
  for (size_t i = 0; i < colliders.size(); ++i) syncCollider(*colliders[i]);
  for (size_t i = 0; i < vehicles.size(); ++i) syncVehicle(*vehicles[i]);
  // The lists are refilled from the `inWorld` flags only now that every collider and rig has
  // settled, so one that has just left drops out and one that has just entered is in.
  following.clear();
  moving.clear();
  for (auto& c : colliders) {
    if (!c->inWorld) continue;
    if (c->kind == ColliderKind::Body && c->bodyKind == BodyKind::Dynamic)
      moving.push_back(c.get());
    else
      following.push_back(c.get());
  }
  wheelOf.clear();
  for (auto& r : vehicles)
    if (r->inWorld)
      for (size_t i = 0; i < r->wheelObjects.size(); ++i)
        wheelOf.emplace(r->wheelObjects[i], std::pair<const VehicleRig*, size_t>{r.get(), i});
  syncedVersion = scene.version();
  syncStale = false;
}

// The Bullet object is built the first time the component takes part and then kept: hiding only
// takes it out of the world, and showing it again only puts it back. A failed build sets `failed`,
// so neither the attempt nor its warning repeats on each pass.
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
  // For a collider that entered just above this returns at once, as enter() has already recorded
  // the pose. Dynamic bodies are left out, or the object's pose would overwrite the simulated one.
  if (c.inWorld && !(c.kind == ColliderKind::Body && c.bodyKind == BodyKind::Dynamic))
    follow(c, false);
}

void WorldImpl::syncVehicle(VehicleRig& r) {
  RigidBody* rb = r.component->object().getComponent<RigidBody>();
  if (!rb) {
    // `failed` is set below, so the warning is logged once and not on every full pass.
    if (!r.failed)
      Log::warning("Vehicle on " + r.component->object().path() +
                   " needs a RigidBody on the same object for its chassis");
    r.failed = true;
    return;
  }
  Collider* chassis = rb->collider_;
  // The rig's Bullet vehicle is bound to one chassis body, so another collider means a new build.
  // The action leaves the world before the vehicle is destroyed, since the world holds a bare
  // pointer to it, and the vehicle goes before the raycaster it points to.
  if (r.chassis != chassis) {
    if (r.inWorld) world.removeAction(r.vehicle.get());
    r.inWorld = false;
    r.vehicle.reset();
    r.raycaster.reset();
    r.built = false;
    r.chassis = chassis;
  }
  // A vehicle needs its chassis in the world as well as its own component taking part, so hiding
  // the body alone also takes the vehicle out.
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

// Creates the Bullet object with its filter group and mask but does not add it to the world;
// enter() does that. False means that nothing usable came out.
bool WorldImpl::build(Collider& c) {
  if (c.kind == ColliderKind::Trigger) {
    BoxTrigger& t = *c.trigger;
    Vec3 s = t.object().worldScale();
    // Half extents, made positive so that a mirrored object still gives a valid box: size 4 at
    // scale -0.5 gives 1.
    btVector3 half(std::fabs(t.size.x * s.x) * 0.5f, std::fabs(t.size.y * s.y) * 0.5f,
                   std::fabs(t.size.z * s.z) * 0.5f);
    // Written as a negated test so that NaN is refused too; a test for `<= 0` would let it
    // through.
    if (!(half.x() > 0 && half.y() > 0 && half.z() > 0)) {
      Log::warning("BoxTrigger on " + t.object().path() +
                   " has an empty size: it takes no part in physics");
      return false;
    }
    c.shapes.shapes.push_back(std::make_unique<btBoxShape>(half));
    c.shapes.root = c.shapes.shapes.back().get();
    c.shapes.offset.setIdentity();
    // The centre keeps the sign of the scale, unlike the size: centre 1 at scale -2 lies at -2, on
    // the mirrored side.
    c.shapes.offset.setOrigin(toBt(Vec3{t.center.x * s.x, t.center.y * s.y, t.center.z * s.z}));
    c.ghost = std::make_unique<btPairCachingGhostObject>();
    c.ghost->setCollisionShape(c.shapes.root);
    c.ghost->setCollisionFlags(c.ghost->getCollisionFlags() |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // collectContacts() gets from a Bullet object back to its collider through this pointer.
    c.ghost->setUserPointer(&c);
    c.group = kSensorGroup;
    c.mask = kSensorMask;
    // The nearest RigidBody, from the trigger's own object upwards, becomes the carrier; with none
    // it stays null and no contact is ignored.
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
  // Bullet takes mass 0 as immovable, so static and kinematic bodies get it whatever their
  // component says, and their inertia stays zero.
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
      // Adding a body to the world gives it the world's gravity unless this flag is set, so
      // zeroing the gravity alone would be undone in enter().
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
      // A sleeping kinematic body would no longer have its velocity derived from its movement, so
      // it must not fall asleep.
      c.rigid->setActivationState(DISABLE_DEACTIVATION);
      break;
    case BodyKind::Static:
      c.group = kStaticGroup;
      c.mask = kStaticMask;
      break;
  }
  return true;
}

namespace {
// A body put down at a pose: no velocity, no pending force, nothing to interpolate from.
void placeAtRest(btRigidBody& r, const btTransform& t) {
  r.setWorldTransform(t);
  r.setInterpolationWorldTransform(t);
  r.setLinearVelocity(btVector3(0, 0, 0));
  r.setAngularVelocity(btVector3(0, 0, 0));
  r.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  r.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  r.clearForces();
}
}  // namespace

void WorldImpl::enter(Collider& c) {
  SceneObject& o = c.owner();
  c.appliedPos = o.position();
  c.appliedRot = o.rotation();
  c.stepFrom = c.stepTo = {c.appliedPos, c.appliedRot};
  // The offset is on the right, in the object's own frame, so it turns with the object.
  btTransform t = toBt(c.appliedPos, c.appliedRot) * c.shapes.offset;
  if (c.rigid) {
    btRigidBody& r = *c.rigid;
    // Placed before it is added, because Bullet computes the broadphase box from the transform at
    // that moment.
    placeAtRest(r, t);
    world.addRigidBody(&r, c.group, c.mask);
    if (c.bodyKind == BodyKind::Dynamic) r.activate(true);
  } else {
    c.ghost->setWorldTransform(t);
    world.addCollisionObject(c.ghost.get(), c.group, c.mask);
  }
  c.inWorld = true;
}

void WorldImpl::leave(Collider& c) {
  // Vehicles on this chassis come out first, or their actions would go on working on a body that
  // is no longer simulated. They stay built, ready to be added again.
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
  // `asTeleport` pushes the pose even when it is unchanged.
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

// Outside the world there is nothing to move: enter() reads the object's pose anyway.
void WorldImpl::teleport(Collider& c) {
  if (!c.inWorld || !c.rigid) return;
  if (c.bodyKind != BodyKind::Dynamic) {
    follow(c, true);
    return;
  }
  SceneObject& o = c.owner();
  c.stepFrom = c.stepTo = {o.position(), o.rotation()};
  btTransform t = toBt(o.position(), o.rotation()) * c.shapes.offset;
  btRigidBody& r = *c.rigid;
  placeAtRest(r, t);
  r.activate(true);
  // The broadphase box is brought to the new place now, so that queries made before the next step
  // do not find the body at its old one.
  world.updateSingleAabb(&r);
  for (auto& v : vehicles)
    if (v->chassis == &c && v->built) resetRig(*v);
}

}  // namespace vorn::physics_detail
