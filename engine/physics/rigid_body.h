// A body in the physics world, built from the shape components on its object and on child
// objects that carry no body of their own (several shapes, or one shape off the body's origin,
// make a compound). The object's origin is the centre of mass of a dynamic body.
//
// Kind: "dynamic", "static" or "kinematic"; left empty, a mass above 0 means dynamic and 0 static.
// Static bodies and kinematic bodies follow their object's pose (kinematic ones push dynamic
// bodies with the velocity of that motion); dynamic bodies move their object. Setting the pose of
// a dynamic body's object teleports the body there with its velocities zeroed.
//
// The shapes, kind, mass, friction and restitution are read when the body first takes part;
// drag and angular drag every step.
//
// Drag: every step the linear velocity is multiplied by exp(-drag * dt) and the angular velocity
// by exp(-angularDrag * dt), dt in seconds. A drag of d takes 1/d seconds to cut the speed to 37%
// (7.5: 0.13 s), the same whatever the step length; 0 is no drag.
#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace vorn {

namespace physics_detail {
struct Collider;
struct WorldImpl;
}  // namespace physics_detail

enum class BodyKind { Static, Dynamic, Kinematic };

class RigidBody : public Component {
 public:
  std::string kind;  // "dynamic", "static", "kinematic" or empty (decided by mass)
  float mass = 1;    // kg
  float friction = 0.5f;
  float restitution = 0;
  float drag = 0;             // 1/s, see above
  float angularDrag = 0.05f;  // 1/s
  bool useGravity = true;

  void awake() override;
  void onDestroy() override;
  void onPoseSet() override;
  ~RigidBody() override;

  BodyKind bodyKind() const;
  void setDrag(float d) { drag = d < 0 ? 0 : d; }

  // Zero (and ignored) while the body is out of the world.
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // rad/s
  void setAngularVelocity(Vec3 w);
  // Force in newtons for the next step only; impulse in N s, at once.
  void addForce(Vec3 f);
  void addImpulse(Vec3 j);
  // Moves the body to its object's current pose and stops it.
  void teleportToObject();
  bool inWorld() const;

 private:
  friend struct physics_detail::WorldImpl;
  physics_detail::Collider* collider_ = nullptr;
};

}  // namespace vorn
