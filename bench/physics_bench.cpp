// Physics step cost: one truck driving on a 513 x 513 heightfield, stepped through the engine's
// world (component sync, drag, write-back, contact diff) and, for comparison, a bare Bullet
// world holding the same terrain and vehicle. Items are fixed steps of 0.02 s; the engine should
// keep at least 70% of the bare rate.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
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

constexpr int kSamples = 513;
constexpr float kSpacing = 1;
constexpr int kStepsPerIteration = 1000;  // 20 simulated seconds
constexpr float kSteer = 0.3f;            // drives in circles, so it stays on the field
constexpr float kMass = 1500;
const Vec3 kChassisHalf{1.0f, 0.45f, 2.2f};
const Vec3 kChassisCenter{0, 0.55f, 0};
const Vec3 kWheels[4] = {{-0.95f, -0.3f, 1.45f}, {0.95f, -0.3f, 1.45f}, {-0.95f, -0.3f, -1.45f},
                         {0.95f, -0.3f, -1.45f}};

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

// The engine's way: components in a scene, stepped by the scene's physics world.
class EngineWorld {
 public:
  EngineWorld() : rt_(".", registry_), scene_("Bench", 0) {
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
    truck->setLocalPosition({0, 1.2f, 0});
    auto* body = truck->add<RigidBody>();
    body->mass = kMass;
    body->drag = 0.05f;
    body->angularDrag = 0.1f;
    auto* box = truck->add<BoxShape>();
    box->size = kChassisHalf * 2;
    box->center = kChassisCenter;
    auto* vehicle = truck->add<Vehicle>();
    for (const Vec3& w : kWheels) {
      SceneObject* wheel = truck->addChild(std::make_unique<SceneObject>("Wheel"));
      wheel->setLocalPosition(w);
      vehicle->wheels.push_back(wheel);
    }
    scene_.addRoot(std::move(truck));
    rt_.awakeScene(scene_);
    rt_.input().setVehicle({1, 0, kSteer});
    world_ = PhysicsWorld::of(&scene_);
  }
  void step() { world_->fixedStep(Clock::kFixedStep); }

 private:
  TypeRegistry registry_;
  Runtime rt_;
  Scene scene_;
  PhysicsWorld* world_;
};

// The same terrain, chassis and vehicle in Bullet alone, driven with the same controls.
class BareWorld {
 public:
  BareWorld() : heights_(bumpyHeights()) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    terrainShape_ = std::make_unique<btHeightfieldTerrainShape>(kSamples, kSamples, heights_.data(),
                                                                *lo, *hi, 1, false);
    terrainShape_->setLocalScaling(btVector3(kSpacing, 1, kSpacing));
    btTransform t(btQuaternion::getIdentity(), btVector3(0, (*lo + *hi) / 2, 0));
    terrain_ = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(0, nullptr, terrainShape_.get()));
    terrain_->setWorldTransform(t);
    world_.addRigidBody(terrain_.get());

    box_ = std::make_unique<btBoxShape>(btVector3(kChassisHalf.x, kChassisHalf.y, kChassisHalf.z));
    chassisShape_.addChildShape(
        btTransform(btQuaternion::getIdentity(), btVector3(0, kChassisCenter.y, 0)), box_.get());
    btVector3 inertia;
    chassisShape_.calculateLocalInertia(kMass, inertia);
    chassis_ = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(kMass, nullptr, &chassisShape_, inertia));
    chassis_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.2f, 0)));
    chassis_->setActivationState(DISABLE_DEACTIVATION);
    chassis_->setDamping(0.001f, 0.002f);
    world_.addRigidBody(chassis_.get());

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 25;
    tuning.m_suspensionCompression = 3;
    tuning.m_suspensionDamping = 5;
    tuning.m_maxSuspensionTravelCm = 35;
    tuning.m_frictionSlip = 1.6f;
    tuning.m_maxSuspensionForce = 100000;
    raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(&world_);
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis_.get(), raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    for (int i = 0; i < 4; ++i) {
      const Vec3& w = kWheels[i];
      btWheelInfo& info = vehicle_->addWheel(btVector3(w.x, w.y + 0.45f, w.z), btVector3(0, -1, 0),
                                             btVector3(-1, 0, 0), 0.45f, 0.45f, tuning, i < 2);
      info.m_rollInfluence = 0.05f;
    }
    world_.addAction(vehicle_.get());
  }
  ~BareWorld() {
    world_.removeAction(vehicle_.get());
    world_.removeRigidBody(chassis_.get());
    world_.removeRigidBody(terrain_.get());
  }
  void step() {
    for (int i = 0; i < 4; ++i) vehicle_->applyEngineForce(6000.0f / 4, i);
    for (int i = 0; i < 2; ++i) vehicle_->setSteeringValue(kSteer * 30 * 0.0174533f, i);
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
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
};

template <class World>
void stepVehicleOnTerrain(benchmark::State& state) {
  World world;
  for (auto _ : state)
    for (int i = 0; i < kStepsPerIteration; ++i) world.step();
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}

void BM_EngineVehicleOnTerrain(benchmark::State& state) { stepVehicleOnTerrain<EngineWorld>(state); }
void BM_BareBulletVehicleOnTerrain(benchmark::State& state) {
  stepVehicleOnTerrain<BareWorld>(state);
}

BENCHMARK(BM_EngineVehicleOnTerrain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBulletVehicleOnTerrain)->Unit(benchmark::kMillisecond);

}  // namespace
