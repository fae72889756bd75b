// The physics world of one loaded scene: a Bullet world stepped once per engine fixed step, the
// bodies, triggers and vehicles of the scene's components, and the enter callbacks after each step.
//
// Register it with `runtime.addSystemFactory(physicsSystemFactory())` (and the component types
// with `registerPhysicsTypes`). Each step, in order: bodies and triggers follow the activity of
// their objects (inactive or disabled ones leave the world, active ones come back); static and
// kinematic bodies and triggers follow their objects' poses; vehicles read the controls; linear
// and angular drag; one Bullet step of exactly `dt`; dynamic bodies write their poses back; the
// touching pairs are diffed against the last step's and the new ones are dispatched. Wheel
// objects are posed once per frame, at frameEnd.
//
// Drawing: the world is a PoseInterpolator. A frame lands part-way between steps, so a dynamic
// body's object is drawn between its poses before and after the last step, and a wheel object
// between its last two states on the chassis so drawn. The objects themselves keep the poses of
// the last step, which is what game code reads. A teleport (setting the object's pose, or
// Vehicle::teleport) makes both ends the new pose: the body is drawn there at once.
//
// Callbacks, after the step and never inside Bullet: a body entering a trigger calls
// onTriggerEnter(trigger object) on the enabled components of the body's object, then
// onTriggerEnter(body object) on those of the trigger's object. A solid contact that begins calls
// onCollisionEnter(other object) on both objects (lower registration first). Before every single
// call the two parties are checked again, so a handler may hide objects, switch triggers off or
// move bodies and later calls of the same step see it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/math.h"
#include "engine/scene/pose_interpolator.h"
#include "engine/scene/scene_system.h"

namespace vorn {

class Scene;

namespace physics_detail {
struct WorldImpl;
}

class PhysicsWorld : public SceneSystem, public PoseInterpolator {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the scene, or null when the app registered no physics factory.
  static PhysicsWorld* of(const Scene* scene);

  void fixedStep(double dt) override;
  // Poses the wheel objects of the vehicles for the frame about to be drawn.
  void frameEnd() override;
  bool drawPose(const SceneObject& object, float stepFraction, Vec3& position,
                Quat& rotation) const override;

  Vec3 gravity() const;
  void setGravity(Vec3 g);
  // Bullet steps taken so far.
  int64_t stepCount() const;
  // Bodies and triggers in the Bullet world now (inactive ones are out).
  int objectsInWorld() const;
  // Sweeps a sphere of `radius` metres from `from` to `to` against the static bodies (ground,
  // terrain, scenery) now in the world: the fraction of the way it travels before it would touch
  // one, 1 when the way is clear. Moving bodies and triggers are not in the way.
  float sphereCast(Vec3 from, Vec3 to, float radius) const;

  physics_detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

SceneSystemFactory physicsSystemFactory();

}  // namespace vorn
