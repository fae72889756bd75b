// Physics step cost: one truck driving on a 513 x 513 heightfield, stepped through the engine
// (whole frames of one fixed step each, or the physics world's step alone: component sync, drag,
// write-back, contact diff) and, for comparison, a bare Bullet world holding the same terrain and
// vehicle. Items are fixed steps of 0.02 s; the engine should keep at least 70% of the bare rate.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"
#include "engine/physics/vehicle.h"
#include "engine/scene/builtins.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace {

using namespace vorn;

// Builds the same truck on the same bumpy field twice, as engine components and as plain Bullet
// objects, and times both with one shared loop. bumpyHeights() and the constants below feed both
// worlds, so a change to them moves both results together, while the suspension tuning is written
// out in BareWorld alone. Each world has a restart() that puts the truck back at its start pose
// and a method that advances the simulation by one step. stepVehicleOnTerrain builds a world once,
// then restarts it and takes 1000 steps in each timed iteration.
constexpr int kSamples = 513;
constexpr float kSpacing = 1;
constexpr int kPhysicsStepsPerIteration = 1000;  // 20 simulated seconds from the start pose
constexpr float kSteer = 0.3f;                   // circles, so it stays on the field
constexpr float kEngineForce = 6000;
constexpr float kMass = 1500;
// The origin is the middle of the field, where the ground height is 0. In the bare world the wheel
// bottoms start at 1.2 - 0.3 - 0.45 = 0.45, so a run begins with a short drop.
const Vec3 kStart{0, 1.2f, 0};
const Vec3 kChassisHalf{1.0f, 0.45f, 2.2f};
const Vec3 kChassisCenter{0, 0.55f, 0};
// The front pair (z = 1.45) has to come first: BareWorld marks and steers wheels 0 and 1 as the
// front ones.
const Vec3 kWheels[4] = {
    {-0.95f, -0.3f, 1.45f}, {0.95f, -0.3f, 1.45f}, {-0.95f, -0.3f, -1.45f}, {0.95f, -0.3f, -1.45f}};

// Row-major samples, x growing by column and z by row: index 256 lies at 0 and the edges at -256
// and 256. The two sine products keep heights within 0.35 + 0.25 = 0.6 of zero, and with no random
// part both worlds get identical ground.
std::vector<float> bumpyHeights() {
  std::vector<float> h(static_cast<size_t>(kSamples) * kSamples);
  for (int r = 0; r < kSamples; ++r)
    for (int c = 0; c < kSamples; ++c) {
      float x = static_cast<float>(c - kSamples / 2) * kSpacing;
      float z = static_cast<float>(r - kSamples / 2) * kSpacing;
      h[static_cast<size_t>(r) * kSamples + static_cast<size_t>(c)] =
          0.35f * std::sin(0.31f * x) * std::cos(0.23f * z) +
          0.25f * std::sin(0.17f * x + 0.5f) * std::sin(0.29f * z);
    }
  return h;
}

// The engine's way: components in a scene the runtime runs (the scene that survives loads
// needs no scene file), stepped by the scene's physics world.
class EngineWorld {
 public:
  // Goes from types to physics system to objects to awakeScene, and asks for the physics world
  // last. The members scene_, world_ and vehicle_ own nothing; the truck is handed over to the
  // scene.
  EngineWorld() : rt_(".", registry_), scene_(rt_.persistentScene()) {
    registerBuiltins(registry_);
    registerPhysicsTypes(registry_);
    rt_.addSystemFactory(physicsSystemFactory());
    rt_.attachSystems(scene_);

    auto terrain = std::make_unique<SceneObject>("Terrain");
    terrain->add<RigidBody>()->kind = "static";
    auto* field = terrain->add<TerrainShape>();
    field->columns = field->rows = kSamples;
    field->spacing = kSpacing;
    field->heights = bumpyHeights();
    scene_.addRoot(std::move(terrain));

    auto truck = std::make_unique<SceneObject>("Truck");
    truck->setLocalPosition(kStart);
    auto* body = truck->add<RigidBody>();
    body->mass = kMass;
    // Constant controls with no drag, as the bare world drives.
    body->drag = 0;
    body->angularDrag = 0;
    auto* box = truck->add<BoxShape>();
    box->size = kChassisHalf * 2;
    box->center = kChassisCenter;
    vehicle_ = truck->add<Vehicle>();
    vehicle_->engineForce = kEngineForce;
    // BareWorld::step() applies the full force and steering angle at any speed and without a ramp,
    // so limits that depend on speed or time have to stay out of play here too.
    vehicle_->topSpeed = 1000;
    vehicle_->highSpeedSteer = 1;
    vehicle_->steerSpeed = 1e6f;
    for (const Vec3& w : kWheels) {
      SceneObject* wheel = truck->addChild(std::make_unique<SceneObject>("Wheel"));
      wheel->setLocalPosition(w);
      vehicle_->wheels.push_back(wheel);
    }
    scene_.addRoot(std::move(truck));
    rt_.awakeScene(scene_);
    rt_.input().setVehicle({1, 0, kSteer});
    world_ = PhysicsWorld::of(&scene_);
  }
  void restart() { vehicle_->teleport(kStart, Quat{}); }
  // Passing exactly one fixed step of time gives one physics step per frame, which the item count
  // relies on.
  void frame() { rt_.frame(Clock::kFixedStep); }
  void step() { world_->fixedStep(Clock::kFixedStep); }

 private:
  // Declared before rt_, which is constructed with it, so it is built first and destroyed last.
  TypeRegistry registry_;
  Runtime rt_;
  Scene& scene_;
  PhysicsWorld* world_;
  Vehicle* vehicle_;
};

// Wheel rays that skip the chassis they start in, as the engine's do (Bullet's default
// raycaster tests the chassis too, which costs more than the engine's whole overhead).
class SkipChassisRaycaster : public btVehicleRaycaster {
 public:
  SkipChassisRaycaster(btCollisionWorld& world, const btCollisionObject* chassis)
      : world_(world), chassis_(chassis) {}
  // Returns the body under the wheel, or null when the ray hits nothing or something that is not a
  // rigid body. The vehicle treats null as a wheel in the air, and result is then left untouched.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
      using ClosestRayResultCallback::ClosestRayResultCallback;
      const btCollisionObject* skip = nullptr;
      bool needsCollision(btBroadphaseProxy* p) const override {
        // This filter runs before the shape test, so the chassis costs almost nothing; the base
        // class still applies its collision groups.
        return p->m_clientObject != skip && ClosestRayResultCallback::needsCollision(p);
      }
    } ray(from, to);
    ray.skip = chassis_;
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
    if (!body) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
  }

 private:
  btCollisionWorld& world_;
  const btCollisionObject* chassis_;
};

// The same terrain, chassis and vehicle in Bullet alone, driven with the same controls.
class BareWorld {
 public:
  BareWorld() : heights_(bumpyHeights()) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    // Bullet keeps a pointer to the samples and does not copy them, so heights_ must outlive the
    // shape and keep its storage.
    terrainShape_ = std::make_unique<btHeightfieldTerrainShape>(kSamples, kSamples, heights_.data(),
                                                                *lo, *hi, 1, false);
    terrainShape_->setLocalScaling(btVector3(kSpacing, 1, kSpacing));
    // Bullet centres a heightfield on the middle of its height range, so the body is raised by
    // that middle to bring the samples back to their own heights. A range of -0.5 to 0.6, for
    // instance, needs 0.05.
    btTransform t(btQuaternion::getIdentity(), btVector3(0, (*lo + *hi) / 2, 0));
    terrain_ = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(0, nullptr, terrainShape_.get()));
    terrain_->setWorldTransform(t);
    world_.addRigidBody(terrain_.get());

    box_ = std::make_unique<btBoxShape>(btVector3(kChassisHalf.x, kChassisHalf.y, kChassisHalf.z));
    // The compound shifts the box while the centre of mass stays at the body's origin: the box
    // spans 0.55 - 0.45 = 0.1 to 1.0 above it. Only the y of kChassisCenter is used here.
    chassisShape_.addChildShape(
        btTransform(btQuaternion::getIdentity(), btVector3(0, kChassisCenter.y, 0)), box_.get());
    btVector3 inertia;
    chassisShape_.calculateLocalInertia(kMass, inertia);
    chassis_ = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(kMass, nullptr, &chassisShape_, inertia));
    // Otherwise Bullet could put a slow chassis to sleep and stop simulating it.
    chassis_->setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(chassis_.get());

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 25;
    tuning.m_suspensionCompression = 3;
    tuning.m_suspensionDamping = 5;
    tuning.m_maxSuspensionTravelCm = 35;
    tuning.m_frictionSlip = 1.6f;
    tuning.m_maxSuspensionForce = 100000;
    raycaster_ = std::make_unique<SkipChassisRaycaster>(world_, chassis_.get());
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis_.get(), raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    for (int i = 0; i < 4; ++i) {
      const Vec3& w = kWheels[i];
      // The suspension hangs from a point one rest length above the wheel: -0.3 + 0.45 = 0.15, so
      // at rest length the wheel centre is back at -0.3. The last two 0.45 values are rest length
      // and radius; a new rest length needs the same change in the offset.
      btWheelInfo& info = vehicle_->addWheel(btVector3(w.x, w.y + 0.45f, w.z), btVector3(0, -1, 0),
                                             btVector3(-1, 0, 0), 0.45f, 0.45f, tuning, i < 2);
      info.m_rollInfluence = 0.05f;
    }
    world_.addAction(vehicle_.get());
    restart();
  }
  ~BareWorld() {
    // These members are destroyed before world_, whose destructor still walks the objects
    // registered with it, so they are taken out while alive.
    world_.removeAction(vehicle_.get());
    world_.removeRigidBody(chassis_.get());
    world_.removeRigidBody(terrain_.get());
  }
  void restart() {
    btTransform start(btQuaternion::getIdentity(), btVector3(kStart.x, kStart.y, kStart.z));
    chassis_->setWorldTransform(start);
    // Bullet stores this pose separately; without this line it would still hold the end of the
    // previous run.
    chassis_->setInterpolationWorldTransform(start);
    chassis_->setLinearVelocity(btVector3(0, 0, 0));
    chassis_->setAngularVelocity(btVector3(0, 0, 0));
    vehicle_->resetSuspension();
  }
  void step() {
    // All four wheels drive with 6000 / 4 = 1500 each; the front two steer by 0.3 * 30 = 9
    // degrees, passed in radians.
    for (int i = 0; i < 4; ++i) vehicle_->applyEngineForce(kEngineForce / 4, i);
    for (int i = 0; i < 2; ++i) vehicle_->setSteeringValue(kSteer * 30 * kDegToRad, i);
    // With 0 substeps Bullet bypasses its own time accumulator and makes one step of exactly the
    // given length.
    world_.stepSimulation(Clock::kFixedStep, 0);
  }

 private:
  std::vector<float> heights_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::unique_ptr<btHeightfieldTerrainShape> terrainShape_;
  std::unique_ptr<btRigidBody> terrain_;
  std::unique_ptr<btBoxShape> box_;
  btCompoundShape chassisShape_;
  std::unique_ptr<btRigidBody> chassis_;
  std::unique_ptr<SkipChassisRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
};

template <class World, void (World::*advance)()>
void stepVehicleOnTerrain(benchmark::State& state) {
  // Construction stays outside the timing. restart() is timed, but its cost is spread over 1000
  // steps.
  World world;
  for (auto _ : state) {
    world.restart();
    for (int i = 0; i < kPhysicsStepsPerIteration; ++i) (world.*advance)();
  }
  state.SetItemsProcessed(state.iterations() * kPhysicsStepsPerIteration);
}

void BM_EngineFramesVehicleOnTerrain(benchmark::State& state) {
  stepVehicleOnTerrain<EngineWorld, &EngineWorld::frame>(state);
}
void BM_EngineStepsVehicleOnTerrain(benchmark::State& state) {
  stepVehicleOnTerrain<EngineWorld, &EngineWorld::step>(state);
}
void BM_BareBulletVehicleOnTerrain(benchmark::State& state) {
  stepVehicleOnTerrain<BareWorld, &BareWorld::step>(state);
}

BENCHMARK(BM_EngineFramesVehicleOnTerrain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineStepsVehicleOnTerrain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBulletVehicleOnTerrain)->Unit(benchmark::kMillisecond);

}  // namespace
