// The vehicle's feed for its sounds, read from Bullet's wheels as the last step left them.
#include <algorithm>

#include "engine/physics/vehicle.h"
#include "engine/physics/world_impl.h"
#include "engine/time/clock.h"

namespace vorn {

bool Vehicle::vehicleFeed(VehicleFeed& out) const {
  using namespace physics_detail;
  if (!rig_ || !rig_->inWorld || !rig_->vehicle || !rig_->chassis || !rig_->chassis->rigid)
    return false;
  const btRaycastVehicle& car = *rig_->vehicle;
  const btRigidBody& chassis = *rig_->chassis->rigid;
  out.step = rig_->world->steps;
  out.velocity = toVec(chassis.getLinearVelocity());
  out.impact = rig_->impact;
  size_t n = static_cast<size_t>(car.getNumWheels());
  out.wheels.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const btWheelInfo& w = car.getWheelInfo(static_cast<int>(i));
    WheelFeed& f = out.wheels[i];
    f.onGround = i < rig_->onGround.size() && rig_->onGround[i];
    f.surface = f.onGround && i < rig_->ground.size() ? rig_->ground[i] : Surface::Dirt;
    f.braking = w.m_brake > 0;
    if (!f.onGround) {
      f.slide = f.sideSlip = f.compression = f.bump = 0;
      continue;
    }
    // Bullet scales a sliding wheel's grip by skidInfo (1 while it holds).
    f.slide = std::clamp(1.0f - static_cast<float>(w.m_skidInfo), 0.0f, 1.0f);
    btVector3 at = w.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
    f.sideSlip = static_cast<float>(
        std::abs(chassis.getVelocityInLocalPoint(at).dot(w.m_raycastInfo.m_wheelAxleWS)));
    // Bullet's sign: negative while the chassis comes down on the wheel.
    f.compression = -static_cast<float>(w.m_suspensionRelativeVelocity);
    // How much faster the suspension shortened than the chassis came down: the ground coming up
    // under the wheel (a kerb, a rock) within the step.
    if (i < rig_->wheelsFrom.size() && i < rig_->wheelsTo.size()) {
      float shortened = (rig_->wheelsFrom[i].suspension - rig_->wheelsTo[i].suspension) /
                        static_cast<float>(Clock::kFixedStep);
      f.bump = std::max(0.0f, shortened - std::max(0.0f, f.compression));
    }
  }
  return true;
}

}  // namespace vorn
