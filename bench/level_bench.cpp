// The physics step on the real first level, through the engine (the physics world's fixed step:
// collider sync, drag, write-back, contact diff, callbacks) and as bare Bullet stepping the very
// same world (the engine's Bullet world, its bodies and the vehicle action, nothing around it).
// The player's truck drives straight on at full throttle; every iteration is 250
// steps (5 simulated seconds) from the start pose.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_session.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/vehicle.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/runtime.h"
#include "garage/garage_vorn_kx.h"
#include "menus/levels_vorn_kx.h"
#include "support/alloc_count.h"

namespace {

using namespace vorn;

constexpr int kStepsPerIteration = 250;

class Level1 {
 public:
  Level1() {
    std::string pattern = std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX";
    dir_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    Levels_Vorn_Kx::LevelNo = 0;
    Garage_Vorn_Kx::_index = 0;
    SessionOptions o;
    o.dataDir = dir_;
    o.ads.latency = 0;
    o.ads.fill = adsdk::FillMode::None;
    session_ = std::make_unique<GameSession>(o);
    if (!session_->start("GamePlayVorn1")) return;
    session_->run(0.5);
    Scene* scene = session_->runtime().activeScene();
    world_ = PhysicsWorld::of(scene);
    scene->forEachObject([&](SceneObject& obj) {
      if (Vehicle* v = obj.getComponent<Vehicle>(); v && !truck_ && v->isActiveAndEnabled())
        truck_ = v;
    });
    if (truck_) {
      start_ = truck_->object().position();
      startRot_ = truck_->object().rotation();
    }
    session_->runtime().input().setVehicle({1, 0, 0});
  }
  ~Level1() {
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool ready() const { return world_ && truck_; }
  void restart() {
    truck_->teleport(start_, startRot_);
    world_->fixedStep(Clock::kFixedStep);  // the controls reach the wheels
  }
  void engineStep() { world_->fixedStep(Clock::kFixedStep); }
  void bareStep() { world_->impl().world.stepSimulation(Clock::kFixedStep, 0); }
  void frame() { session_->runtime().frame(Clock::kFixedStep); }
  int inWorld() const { return world_->objectsInWorld(); }
  int64_t steps() const { return world_->stepCount(); }
  double timeScale() { return session_->runtime().clock().timeScale(); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<GameSession> session_;
  PhysicsWorld* world_ = nullptr;
  Vehicle* truck_ = nullptr;
  Vec3 start_;
  Quat startRot_;
};

template <void (Level1::*advance)()>
void stepLevel1(benchmark::State& state) {
  Level1 level;
  if (!level.ready()) {
    state.SkipWithError("the first level did not load with a player vehicle");
    return;
  }
  uint64_t allocs = 0;
  const int64_t stepsBefore = level.steps();
  for (auto _ : state) {
    level.restart();
    uint64_t before = vorn::testing::allocationCount();
    for (int i = 0; i < kStepsPerIteration; ++i) (level.*advance)();
    allocs += vorn::testing::allocationCount() - before;
  }
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
  state.counters["inWorld"] = level.inWorld();
  state.counters["timeScale"] = level.timeScale();
  // Physics steps per item: 1, unless the game stopped its clock.
  state.counters["steps/item"] = static_cast<double>(level.steps() - stepsBefore) /
                                 static_cast<double>(state.iterations() * (kStepsPerIteration + 1));
  state.counters["allocs/step"] =
      static_cast<double>(allocs) / static_cast<double>(state.iterations() * kStepsPerIteration);
}

void BM_Level1EngineFixedStep(benchmark::State& state) {
  stepLevel1<&Level1::engineStep>(state);
}
void BM_Level1BareBulletStep(benchmark::State& state) {
  stepLevel1<&Level1::bareStep>(state);
}
// Whole headless frames of one fixed step each: the level's scripts and the frame passes too.
void BM_Level1EngineFrame(benchmark::State& state) {
  stepLevel1<&Level1::frame>(state);
}

BENCHMARK(BM_Level1EngineFixedStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level1BareBulletStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level1EngineFrame)->Unit(benchmark::kMillisecond);

}  // namespace
