// The ground under each wheel: grip, rolling resistance and wading drag from the TerrainSurfaces
// of what the wheel stands on. Applied every step after the controls, from the wheels' contacts of
// the step before; ground without surfaces leaves the tyres as the vehicle set them.
#include <cmath>

#include "engine/physics/terrain_surfaces.h"
#include "engine/physics/vehicle.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/scene_object.h"

namespace vorn::physics_detail {
namespace {

constexpr float kGravity = 9.81f;
// Rolling resistance fades in over this speed (m/s), so that a vehicle at rest is not pushed.
constexpr float kRollingFade = 0.5f;

// What a wheel stands on. Bullet records only that a wheel touches (its ground object is a
// stand-in fixed body), so a short ray through the contact point finds the ground itself.
struct GroundRay : btCollisionWorld::ClosestRayResultCallback {
  GroundRay(const btVector3& from, const btVector3& to, const btCollisionObject* chassis)
      : ClosestRayResultCallback(from, to), chassis_(chassis) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == chassis_ || !o->hasContactResponse()) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* chassis_;
};

TerrainSurfaces* surfacesUnder(VehicleRig& rig, const btWheelInfo& w) {
  if (!w.m_raycastInfo.m_isInContact) return nullptr;
  const btVector3& at = w.m_raycastInfo.m_contactPointWS;
  const btVector3 up = -w.m_raycastInfo.m_wheelDirectionWS * 0.25f;
  GroundRay ray(at + up, at - up, rig.chassis->rigid.get());
  rig.world->world.rayTest(at + up, at - up, ray);
  if (!ray.hasHit()) return nullptr;
  auto* c = static_cast<Collider*>(ray.m_collisionObject->getUserPointer());
  if (!c || c->kind != ColliderKind::Body || !c->component) return nullptr;
  return c->owner().getComponent<TerrainSurfaces>();
}

}  // namespace

void applySurfaces(VehicleRig& rig) {
  btRaycastVehicle& car = *rig.vehicle;
  btRigidBody& chassis = *rig.chassis->rigid;
  int n = car.getNumWheels();
  if (n == 0) return;
  if (rig.baseSlip.size() != static_cast<size_t>(n)) {
    rig.baseSlip.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      rig.baseSlip[static_cast<size_t>(i)] = car.getWheelInfo(i).m_frictionSlip;
  }
  float mass = chassis.getInvMass() > 0 ? 1 / chassis.getInvMass() : 0;
  btVector3 v = chassis.getLinearVelocity();
  float speed = v.length();
  btVector3 along = speed > 1e-4f ? v / speed : btVector3(0, 0, 0);
  float resist = 0;  // newtons against the motion
  for (int i = 0; i < n; ++i) {
    btWheelInfo& w = car.getWheelInfo(i);
    float base = rig.baseSlip[static_cast<size_t>(i)];
    TerrainSurfaces* s = surfacesUnder(rig, w);
    int kind = s ? s->surfaceAt(toVec(w.m_raycastInfo.m_contactPointWS)) : -1;
    if (kind < 0) {
      w.m_frictionSlip = base;
      continue;
    }
    w.m_frictionSlip = base * s->gripOf(kind);
    float share = mass / static_cast<float>(n);
    resist += s->rollingOf(kind) * share * kGravity * std::min(1.0f, speed / kRollingFade);
    resist += s->dragOf(kind) * share * speed * speed;
  }
  if (resist > 0) {
    chassis.applyCentralForce(-along * resist);
    chassis.activate();
  }
}

}  // namespace vorn::physics_detail
