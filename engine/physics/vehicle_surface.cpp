// The ground under each wheel: grip, rolling resistance and wading drag from the TerrainSurfaces
// of what the wheel stands on. Applied every step after the controls, from the wheels' contacts of
// the step before (no ray of its own: the wheels' rays of that step name the ground); ground
// without surfaces leaves the tyres as the vehicle set them.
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

// What wheel `i` stands on: the body its suspension ray hit in the last step (Bullet keeps only a
// stand-in fixed body as a wheel's ground; the rig's own raycaster notes the real one), looked up
// by id, so that a body gone since is no body.
TerrainSurfaces* surfacesUnder(VehicleRig& rig, const btWheelInfo& w, size_t i) {
  if (!w.m_raycastInfo.m_isInContact || i >= rig.groundId.size() || rig.groundId[i] == 0)
    return nullptr;
  Collider* c = rig.world->find(rig.groundId[i]);
  if (!c || !c->inWorld || c->kind != ColliderKind::Body || !c->component) return nullptr;
  c->lookUpSurfaces();
  return c->terrainSurfaces;
}

// The tyres' grip on this kind of ground (Vehicle::surfaceGrip).
float tyreGrip(const Vehicle& v, Surface kind) {
  const auto i = static_cast<size_t>(kind);
  return i < v.surfaceGrip.size() ? v.surfaceGrip[i] : 1.0f;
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
    TerrainSurfaces* s = surfacesUnder(rig, w, static_cast<size_t>(i));
    // The cell the last step's contacts found under the wheel (the same ground, by id).
    int kind = s ? rig.groundCell[static_cast<size_t>(i)] : -1;
    if (kind < 0) {
      w.m_frictionSlip = base;
      continue;
    }
    w.m_frictionSlip = base * s->gripOf(kind) * tyreGrip(*rig.component, s->kindOf(kind));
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
