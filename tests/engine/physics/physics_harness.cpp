/*
 * Loads one fixture scene into a runtime with physics and gives tests short ways to place objects
 * and run frames. The runtime gets the physics factory and the scene table before it loads the
 * scene. Objects built in code follow a fixed order: add, attach components and set their fields,
 * then wake; ground, box and sphere do all of it in one call. After that, run or steps moves time
 * forward.
 */
#include "physics_harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn::test {
namespace {

TypeRegistry makeRegistry() {
  TypeRegistry r;
  registerBuiltins(r);
  registerPhysicsTypes(r);
  r.add<EnterLog>("EnterLog");
  return r;
}

}  // namespace

// The header declares registry before rt, so it is already filled when rt's initialiser receives
// it; keep that order.
PhysicsHarness::PhysicsHarness(const std::string& fixture)
    : registry(makeRegistry()), rt(std::string(VORN_SOURCE_DIR) + "/assets", registry) {
  rt.addSystemFactory(physicsSystemFactory());
  rt.setSceneTable({{"Fixture", "scenes/fixtures/" + fixture}});
  bool loaded = rt.loadSceneNow("Fixture");
  EXPECT_TRUE(loaded) << rt.fatalError();
}

SceneObject& PhysicsHarness::find(const std::string& path) {
  SceneObject* o = scene().find(path);
  EXPECT_NE(o, nullptr) << path;
  return *o;
}

SceneObject& PhysicsHarness::add(const std::string& name, Vec3 position, Quat rotation) {
  SceneObject* o = scene().addRoot(std::make_unique<SceneObject>(name));
  o->setLocalPosition(position);
  o->setLocalRotation(rotation);
  return *o;
}

SceneObject& PhysicsHarness::addChild(SceneObject& parent, const std::string& name,
                                      Vec3 localPosition) {
  SceneObject* o = parent.addChild(std::make_unique<SceneObject>(name));
  o->setLocalPosition(localPosition);
  return *o;
}

void PhysicsHarness::wake(SceneObject& o) {
  // The size is read again on each pass, so a component appended during an awake is woken too.
  // Nothing records who was woken: a second call runs awake again.
  for (size_t i = 0; i < o.components().size(); ++i) o.components()[i]->awake();
  for (size_t i = 0; i < o.childCount(); ++i) wake(*o.child(i));
}

SceneObject& PhysicsHarness::ground(float top, float size) {
  // The box is 1 m thick and placed by its centre, so top = 0 puts it at y = -0.5.
  SceneObject& g = add("Ground", {0, top - 0.5f, 0});
  g.add<RigidBody>()->kind = "static";
  g.add<BoxShape>()->size = {size, 1, size};
  wake(g);
  return g;
}

SceneObject& PhysicsHarness::box(const std::string& name, Vec3 position, Vec3 size, float mass) {
  SceneObject& o = add(name, position);
  o.add<RigidBody>()->mass = mass;
  o.add<BoxShape>()->size = size;
  wake(o);
  return o;
}

SceneObject& PhysicsHarness::sphere(const std::string& name, Vec3 position, float radius,
                                    float mass) {
  SceneObject& o = add(name, position);
  o.add<RigidBody>()->mass = mass;
  o.add<SphereShape>()->radius = radius;
  wake(o);
  return o;
}

void PhysicsHarness::run(double seconds, const std::function<void()>& each) {
  // Rounded, not truncated: 1.5 s must give 90 frames even if the division lands just below.
  long frames = std::lround(seconds / kFrame);
  for (long i = 0; i < frames; ++i) {
    if (each) each();
    rt.frame(kFrame);
  }
}

void PhysicsHarness::steps(int n) {
  for (int i = 0; i < n; ++i) rt.frame(Clock::kFixedStep);
}

Truck Truck::in(PhysicsHarness& h, const std::string& path) {
  SceneObject& o = h.find(path);
  Truck t{&o, o.getComponent<Vehicle>(), o.getComponent<RigidBody>()};
  EXPECT_NE(t.vehicle, nullptr);
  EXPECT_NE(t.body, nullptr);
  return t;
}

}  // namespace vorn::test
