// Inside the physics library only: the Bullet objects behind PhysicsWorld and the physics
// components. Nothing outside engine/physics includes this (it pulls in Bullet).
#pragma once

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/vehicle_feed.h"
#include "engine/base/math.h"
#include "engine/input/input.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/rigid_body.h"

namespace vorn {
class BoxTrigger;
class GroundSurface;
class Scene;
class TerrainSurfaces;
class SceneObject;
class Vehicle;
}  // namespace vorn

namespace vorn::physics_detail {

// Collision filter groups: static bodies meet dynamic ones only; triggers see dynamic and
// kinematic bodies; kinematic bodies push dynamic ones.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kSensorGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kDynamicMask = kDynamicGroup | kStaticGroup | kKinematicGroup | kSensorGroup;
constexpr int kStaticMask = kDynamicGroup;
constexpr int kKinematicMask = kDynamicGroup | kSensorGroup;
constexpr int kSensorMask = kDynamicGroup | kKinematicGroup;

inline btVector3 toBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 toVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat toQuat(const btQuaternion& q) {
  return Quat{q.w(), q.x(), q.y(), q.z()}.normalized();
}
inline btTransform toBt(Vec3 p, Quat q) {
  return btTransform(toBt(q), toBt(p));
}

// Every Bullet shape of one collider, and the arrays that mesh and terrain shapes point into
// (Bullet keeps pointers to them, so they live exactly as long as the shapes).
struct ShapeSet {
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
  std::list<std::vector<float>> floats;
  std::list<std::vector<int>> ints;
  btCollisionShape* root = nullptr;
  // The collision object's frame relative to its scene object's frame.
  btTransform offset = btTransform::getIdentity();
};

// Builds the shapes of a body from the shape components it owns; false (with a warning) when it
// has none that can be used.
bool buildBodyShapes(RigidBody& body, BodyKind kind, ShapeSet& out);
// The object's scale times its ancestors' (axis by axis; rotations are not taken into account).

enum class ColliderKind { Body, Trigger };

// A world pose of an object as a step left it.
struct StepPose {
  Vec3 position;
  Quat rotation;
};

struct WorldImpl;

// One collision object of the world and the component it stands for.
struct Collider {
  int id = 0;
  ColliderKind kind = ColliderKind::Body;
  WorldImpl* world = nullptr;
  Component* component = nullptr;
  RigidBody* body = nullptr;      // kind Body
  BoxTrigger* trigger = nullptr;  // kind Trigger
  RigidBody* carrier = nullptr;   // trigger: the body it rides on, whose contacts it ignores
  BodyKind bodyKind = BodyKind::Static;
  ShapeSet shapes;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btPairCachingGhostObject> ghost;
  bool built = false, failed = false, inWorld = false;
  // The object pose last pushed into Bullet (static, kinematic and trigger colliders follow it).
  Vec3 appliedPos;
  Quat appliedRot;
  // Dynamic bodies: the object's pose before and after the last step, drawn in between. Both are
  // the object's pose after a teleport or on entering the world, so that a jump is never drawn
  // as a slide.
  StepPose stepFrom, stepTo;
  int group = 0, mask = 0;
  // The owner's ground components, looked up again only when its component count changes
  // (components are added to a live object, never taken off it): wheels ask every step.
  size_t surfacesSeenAt = static_cast<size_t>(-1);
  GroundSurface* groundSurface = nullptr;
  TerrainSurfaces* terrainSurfaces = nullptr;
  void lookUpSurfaces();

  btCollisionObject* object() const {
    return rigid ? static_cast<btCollisionObject*>(rigid.get()) : ghost.get();
  }
  SceneObject& owner() const { return component->object(); }
};

// The vehicle's wheel rays: the closest solid hit, skipping the chassis itself and anything
// without contact response (triggers), so that a wheel keeps its ground inside a trigger.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const btCollisionObject* chassis)
      : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;
  // What the latest ray from `from` (a wheel's hard point) hit, null for a miss: Bullet keeps
  // only a stand-in fixed body as a wheel's ground. Valid until bodies change after the step.
  const btCollisionObject* hitFrom(const btVector3& from) const;

 private:
  struct Hit {
    btVector3 from;
    const btCollisionObject* object;
  };
  std::vector<Hit> hits_;  // the latest last
  void noteHit(const btVector3& from, const btCollisionObject* object);
  btCollisionWorld& world_;
  const btCollisionObject* chassis_;
};

// What a step changes of a wheel's pose relative to the chassis (radians, metres).
struct WheelState {
  float suspension = 0, steering = 0, rotation = 0;
};

struct VehicleRig {
  int id = 0;
  WorldImpl* world = nullptr;
  Vehicle* component = nullptr;
  Collider* chassis = nullptr;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::vector<SceneObject*> wheelObjects;
  std::vector<bool> driven;
  std::vector<bool> onGround;  // wheel contact of the last step (Bullet clears its own when posing)
  std::vector<Surface> ground;  // per wheel: what it stood on in the last step (worldContacts)
  // Per wheel: the id of the collider its ray hit in the last step, 0 for none (worldContacts).
  std::vector<int> groundId;
  // Per wheel: the surface (TerrainSurfaces index) of the cell under it, -1 for none
  // (worldContacts).
  std::vector<int> groundCell;
  float impact = 0;         // m/s: the strongest contact the chassis began in the last step
  bool wheelsPosed = true;  // the wheel objects show the last step
  // Per wheel, before and after the last step (equal after a reset), drawn in between.
  std::vector<WheelState> wheelsFrom, wheelsTo;
  float steer = 0;              // degrees, current
  std::vector<float> baseSlip;  // each tyre's friction slip before the ground changes it
  bool built = false, failed = false, inWorld = false;
};

// Vehicle behaviour (vehicle_rig.cpp).
bool buildRig(VehicleRig& rig);
void driveRig(VehicleRig& rig, const VehicleControls& controls, float dt);
// After a step: which wheels touch the ground.
void noteWheelContacts(VehicleRig& rig);
// Poses the wheel objects from the simulation (once per frame, and after a teleport).
void poseWheels(VehicleRig& rig);
// After a step the wheels' states move on (`restart`: both ends become the current state).
void recordWheels(VehicleRig& rig, bool restart);
// Wheel `i` drawn `t` of the way through the last step, on the chassis drawn at `chassis`
// (the chassis body's world transform); false for a wheel the rig does not know.
bool drawWheel(const VehicleRig& rig, size_t i, float t, const btTransform& chassis, Vec3& position,
               Quat& rotation);
void resetRig(VehicleRig& rig);
// The ground's grip, rolling resistance and drag under each wheel (vehicle_surface.cpp).
void applySurfaces(VehicleRig& rig);

struct WorldImpl {
  explicit WorldImpl(Scene& s);
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  Collider* add(RigidBody& b);
  Collider* add(BoxTrigger& t);
  VehicleRig* add(Vehicle& v);
  void remove(Collider* c);
  void remove(VehicleRig* r);

  void step(double dt);
  void frameEnd();
  // Puts a dynamic body (and a vehicle on it) at its object's pose, stopped.
  void teleport(Collider& c);
  // Pushes the object's pose into Bullet if it changed (static, kinematic, trigger).
  void follow(Collider& c, bool asTeleport);
  Collider* find(int id) const;
  int inWorldCount() const;
  // Where a dynamic body's object or a vehicle's wheel object is drawn `t` of the way through the
  // last step (see PoseInterpolator).
  bool drawPose(const SceneObject& o, float t, Vec3& position, Quat& rotation) const;

  Scene& scene;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btGhostPairCallback ghostPairs;

  std::vector<std::unique_ptr<Collider>> colliders;  // in registration order
  std::vector<std::unique_ptr<VehicleRig>> vehicles;
  std::unordered_map<int, Collider*> byId;
  // Rebuilt when the scene's structure version moves (or a collider comes or goes); between
  // rebuilds a step touches only these, in registration order.
  std::vector<Collider*> following;  // in the world, posed by their objects
  std::vector<Collider*> moving;     // in the world, dynamic: they pose their objects
  // The wheel objects of the rigs in the world, sorted by object for a binary search: rebuilt in
  // place (no allocation once it has its room), looked up for every drawn object.
  struct WheelOf {
    const SceneObject* object;
    const VehicleRig* rig;
    size_t index;
  };
  std::vector<WheelOf> wheelOf;
  const WheelOf* findWheel(const SceneObject* o) const;
  uint64_t syncedVersion = 0;
  bool syncStale = true;
  ContactTracker contacts;
  // Impulse (N s) each touching pair took in this step and the one before, by pair key, sorted
  // and summed: a contact that begins may have taken its blow a step early, while still a hair
  // apart. Vectors reused step to step, so that a step allocates nothing.
  std::vector<std::pair<uint64_t, float>> impulses, lastImpulses;
  int nextId = 1;
  int64_t steps = 0;

 private:
  void sync();
  void fullSync();
  void syncCollider(Collider& c);
  void syncVehicle(VehicleRig& r);
  bool build(Collider& c);
  void enter(Collider& c);
  void leave(Collider& c);
  void applyDrag(float dt);
  void noteStepStart();
  void writeBack();
  void collectContacts();
  // After a step: each wheel's ground, and how hard each chassis struck what it began touching.
  void noteVehicleContacts(const std::vector<std::pair<int, int>>& began);
  void dispatch();

  struct Event {
    int a, b;  // trigger events: a is the trigger
    bool trigger;
  };
  std::vector<Event> events_;
  std::vector<Event> dispatching_;  // the step's events while their callbacks run
};

// The object and its ancestors are active, none of them is being destroyed, and the component
// is enabled: it takes part in physics.
bool takesPart(const Component& c);
// Once per run: a physics component in a scene without a physics world.
void warnNoWorld(const Component& c);

}  // namespace vorn::physics_detail
