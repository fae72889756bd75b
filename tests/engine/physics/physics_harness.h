// A headless runtime with the physics world and the physics types, for the physics tests: load a
// fixture scene (or the empty one and build objects in code) and run real frames.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/physics/box_trigger.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"
#include "engine/physics/vehicle.h"
#include "engine/scene/builtins.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace vorn::test {

// Records the enter callbacks its object receives (and logs each trigger enter); an optional
// reaction runs inside the callback, as a game handler would.
class EnterLog : public Component {
 public:
  std::vector<std::string> triggers;    // names of the objects entered / entering
  std::vector<std::string> collisions;  // names of the other objects
  std::function<void(EnterLog&, SceneObject&)> onTrigger;
  std::function<void(EnterLog&, SceneObject&)> onCollision;

  void onTriggerEnter(SceneObject& other) override {
    triggers.push_back(other.name());
    Log::info("trigger enter: " + object().name() + " / " + other.name());
    if (onTrigger) onTrigger(*this, other);
  }
  void onCollisionEnter(SceneObject& other) override {
    collisions.push_back(other.name());
    if (onCollision) onCollision(*this, other);
  }
};

class PhysicsHarness {
 public:
  static constexpr double kFrame = 1.0 / 60;

  explicit PhysicsHarness(const std::string& fixture = "physics_empty.json");

  Scene& scene() { return *rt.activeScene(); }
  PhysicsWorld& world() { return *PhysicsWorld::of(rt.activeScene()); }
  SceneObject& find(const std::string& path);

  // A new root object of the active scene; call wake() on it once its components are added.
  SceneObject& add(const std::string& name, Vec3 position = {}, Quat rotation = {});
  SceneObject& addChild(SceneObject& parent, const std::string& name, Vec3 localPosition = {});
  // Runs awake on every component of the object and its children, as a scene load does.
  static void wake(SceneObject& o);

  // Static ground: a box whose top face lies at y = top.
  SceneObject& ground(float top = 0, float size = 200);
  // A body with one shape, woken.
  SceneObject& box(const std::string& name, Vec3 position, Vec3 size, float mass);
  SceneObject& sphere(const std::string& name, Vec3 position, float radius, float mass);

  // Whole frames of 1/60 s; `each` runs before every frame.
  void run(double seconds, const std::function<void()>& each = nullptr);
  // Frames of exactly one fixed step each.
  void steps(int n);
  void setControls(float throttle, float brake, float steer) {
    rt.input().setVehicle({throttle, brake, steer});
  }

  TypeRegistry registry;
  Runtime rt;
};

// The truck of the fixture scenes.
struct Truck {
  SceneObject* object;
  Vehicle* vehicle;
  RigidBody* body;
  static Truck in(PhysicsHarness& h, const std::string& path = "Truck");
  // Cosine of the chassis' tilt from upright: 1 level, 0 on its side.
  float upright() const { return object->up().y; }
};

}  // namespace vorn::test
