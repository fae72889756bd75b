// What makes one vehicle drive unlike another beyond Bullet's wheel settings: the engine's pull
// across its speed range (a torque curve standing in for the gearbox) and the anti-roll bars that
// keep a heavy vehicle flat in turns.
#pragma once

#include <vector>

namespace vorn::physics_detail {

struct VehicleRig;

// Share of the engine force at `speedShare` (forward speed / top speed): `curve` holds shares at
// evenly spaced speeds from standstill to top speed, straight lines between; empty means 1.
float torqueShare(const std::vector<float>& curve, float speedShare);

// Anti-roll bars on the front and rear axle pairs (wheels 0-1 and 2-3): a force of `stiffness`
// newtons per metre of difference in suspension compression pushes the more compressed side up
// and the other down. Nothing for a wheel off the ground.
void applyAntiRoll(VehicleRig& rig, float stiffness);

}  // namespace vorn::physics_detail
