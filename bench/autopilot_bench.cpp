// The autopilot headless: whole level runs per second (scene load, the run to the finish and
// its roll-out, the record kept beside the saves), and, inside the same runs, what the drive
// systems (autopilot, recording, pose hash) cost per fixed step beside the physics step itself.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "ads/dispatch/reward_dispatch.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "app/game_types.h"
#include "app/level_run.h"
#include "app/scene_table.h"
#include "content/drive/drive_control.h"
#include "core/prefs.h"
#include "engine/adsdk/ad_sdk.h"
#include "engine/physics/physics_world.h"
#include "engine/store/pref_store.h"
#include "garage/garage_vorn_kx.h"
#include "menus/levels_vorn_kx.h"

namespace {

using namespace vorn;
namespace fs = std::filesystem;

struct ScratchDir {
  ScratchDir() {
    std::string t = (fs::temp_directory_path() / "vorn-bench-XXXXXX").string();
    path = ::mkdtemp(t.data()) ? t : "";
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

Options autopilotOn(int level) {
  Options o;
  o.headless = true;
  o.autopilot = true;
  o.level = level;
  o.vehicle = 1;
  return o;
}

// Runs of one level by the autopilot, end to end as `--autopilot` plays them.
void BM_AutopilotRun(benchmark::State& state) {
  ScratchDir dir;
  int64_t steps = 0;
  for (auto _ : state) {
    SessionOptions so;
    so.dataDir = dir.path;
    GameSession session(so);
    std::string scene =
        prepareLevelRun(session, autopilotOn(static_cast<int>(state.range(0))), nullptr);
    session.start(scene);
    std::optional<RunResult> r = playLevelRun(session);
    if (!r || !r->finished()) state.SkipWithError("the autopilot did not finish");
    steps += r ? r->steps : 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["steps_per_run"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutopilotRun)->Arg(1)->Arg(6)->Arg(10)->Unit(benchmark::kMillisecond);

// Times the drive systems around the physics step; the physics step is the time between the
// end of the one before it and the start of the one after it. (The physics world itself is not
// wrapped: the game finds it by its type.)
struct StepClocks {
  double drive = 0, physics = 0;
  std::chrono::steady_clock::time_point beforeEnded;
};

class Timed : public SceneSystem {
 public:
  Timed(std::unique_ptr<SceneSystem> inner, StepClocks* clocks, bool before)
      : inner_(std::move(inner)), c_(clocks), before_(before) {}
  void fixedStep(double dt) override {
    auto t0 = std::chrono::steady_clock::now();
    if (!before_) c_->physics += std::chrono::duration<double>(t0 - c_->beforeEnded).count();
    inner_->fixedStep(dt);
    auto t1 = std::chrono::steady_clock::now();
    c_->drive += std::chrono::duration<double>(t1 - t0).count();
    if (before_) c_->beforeEnded = t1;
  }
  void frameEnd() override { inner_->frameEnd(); }

 private:
  std::unique_ptr<SceneSystem> inner_;
  StepClocks* c_;
  bool before_;
};

SceneSystemFactory timed(SceneSystemFactory f, StepClocks* clocks, bool before) {
  return [f, clocks, before](Scene& s) -> std::unique_ptr<SceneSystem> {
    auto inner = f(s);
    return inner ? std::make_unique<Timed>(std::move(inner), clocks, before) : nullptr;
  };
}

// The game as GameSession builds it, with the drive systems and the physics step timed apart.
void BM_AutopilotStepCost(benchmark::State& state) {
  ScratchDir dir;
  StepClocks clocks;
  int64_t steps = 0;
  for (auto _ : state) {
    auto store = PrefStore::open(dir.path);
    setPrefs(store.get());
    adsdk::AdSdk sdk(adsdk::AdSdkSettings{});
    adsdk::AdSdk::setCurrent(&sdk);
    TypeRegistry registry;
    registerAllTypes(registry);
    {
      Runtime rt(GameSession::builtInAssets(), registry);
      DriveControl drive(rt, *store);
      rt.addSystemFactory(timed(drive.beforePhysics(), &clocks, true));
      rt.addSystemFactory(physicsSystemFactory());
      rt.addSystemFactory(timed(drive.afterPhysics(), &clocks, false));
      installRewardDispatch();
      rt.addFrameHook([&sdk](double dt) { sdk.advance(dt); });
      rt.setFrameWorkHeld([&sdk] { return sdk.fullScreenAdShowing(); });
      rt.setSceneTable(gameSceneTable());
      Levels_Vorn_Kx::LevelNo = static_cast<int>(state.range(0)) - 1;
      Garage_Vorn_Kx::_index = 0;
      drive.setMode(DriveControl::Mode::Autopilot);
      rt.loadSceneNow("GamePlayVorn1");
      for (int f = 0; f < 60 * 40 && drive.current(); ++f) {
        rt.frame(1.0 / 60);
        const RunResult* r = drive.current();
        if (r->finished() && r->steps - r->finishStep >= 50) break;
      }
      steps += drive.current() ? drive.current()->steps : 0;
    }
    adsdk::AdSdk::setCurrent(nullptr);
    setPrefs(nullptr);
  }
  double n = static_cast<double>(std::max<int64_t>(steps, 1));
  state.counters["drive_us_per_step"] = clocks.drive / n * 1e6;
  state.counters["physics_us_per_step"] = clocks.physics / n * 1e6;
  state.counters["drive_vs_physics"] = clocks.drive / std::max(clocks.physics, 1e-12);
}
BENCHMARK(BM_AutopilotStepCost)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
