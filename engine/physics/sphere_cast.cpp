// Sphere sweeps against the static part of a scene's world, for cameras that must keep out of
// the ground and the scenery.
#include <btBulletCollisionCommon.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace vorn {

float PhysicsWorld::sphereCast(Vec3 from, Vec3 to, float radius) const {
  if (!(radius > 0) || from == to) return 1;
  btSphereShape sphere(static_cast<btScalar>(radius));
  btTransform a = physics_detail::toBt(from, Quat{}), b = physics_detail::toBt(to, Quat{});
  btCollisionWorld::ClosestConvexResultCallback hit(a.getOrigin(), b.getOrigin());
  // Only what does not move: static bodies sit in the static filter group.
  hit.m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
  hit.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
  impl_->world.convexSweepTest(&sphere, a, b, hit);
  return hit.hasHit() ? static_cast<float>(hit.m_closestHitFraction) : 1.0f;
}

}  // namespace vorn
