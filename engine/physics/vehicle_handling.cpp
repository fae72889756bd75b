/*
 * Shapes the engine's pull and resists body roll: driveRig scales its engine force by the curve's
 * share, then has the anti-roll forces put on the chassis before it sets the wheel forces.
 */
#include "engine/physics/vehicle_handling.h"

#include <algorithm>

#include "engine/physics/world_impl.h"

namespace vorn::physics_detail {

float torqueShare(const std::vector<float>& curve, float speedShare) {
  if (curve.empty()) return 1;
  if (curve.size() == 1) return curve.front();
  float x = std::clamp(speedShare, 0.0f, 1.0f) * static_cast<float>(curve.size() - 1);
  // Stops at the last segment so that i + 1 stays in range: with 3 points, full speed gives x = 2,
  // i = 1, t = 1 and returns the last point.
  size_t i = std::min(static_cast<size_t>(x), curve.size() - 2);
  float t = x - static_cast<float>(i);
  return curve[i] + (curve[i + 1] - curve[i]) * t;
}

void applyAntiRoll(VehicleRig& rig, float stiffness) {
  if (!(stiffness > 0) || !rig.vehicle) return;
  btRaycastVehicle& car = *rig.vehicle;
  btRigidBody& body = *rig.chassis->rigid;
  const btTransform& frame = body.getWorldTransform();
  btVector3 up = frame.getBasis().getColumn(1);
  for (int a = 0; a + 1 < car.getNumWheels() && a < 4; a += 2) {
    const btWheelInfo& l = car.getWheelInfo(a);
    const btWheelInfo& r = car.getWheelInfo(a + 1);
    if (!l.m_raycastInfo.m_isInContact || !r.m_raycastInfo.m_isInContact) continue;
    // Compression: rest length minus the current length (metres).
    float cl = l.m_suspensionRestLength1 - l.m_raycastInfo.m_suspensionLength;
    float cr = r.m_suspensionRestLength1 - r.m_raycastInfo.m_suspensionLength;
    // With stiffness 10000, cl 0.10 and cr 0.04, the left side gets 600 N up and the right 600 N
    // down: no net force, only a torque.
    btVector3 f = up * (stiffness * (cl - cr));
    btVector3 com = body.getCenterOfMassPosition();
    // applyForce wants the arm from the centre of mass in world axes.
    body.applyForce(f, frame * l.m_chassisConnectionPointCS - com);
    body.applyForce(-f, frame * r.m_chassisConnectionPointCS - com);
  }
}

}  // namespace vorn::physics_detail
