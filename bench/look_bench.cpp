// Frame time of the game's own levels in the window at 1280x720 (llvmpipe under Xvfb on the
// build machines), each level seen from its start by the follow camera, with dust thrown from the
// vehicle's rear wheels. Modes, same run: 0 everything on (pictures, shadows, particles),
// 1 shadows and particles off, 2 plain colours with shadows and particles off, 3 and 4 the
// player's graphics setting at medium and low. Counters: draws and triangles per frame, particles
// alive. Needs a display (xvfb-run -a -s "-screen 0 1280x720x24").
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_session.h"
#include "engine/base/log.h"
#include "engine/physics/vehicle.h"
#include "engine/platform/window.h"
#include "engine/render/particles.h"
#include "menus/levels_vorn_kx.h"

namespace {

using namespace vorn;

void BM_LevelView(benchmark::State& state) {
  int level = static_cast<int>(state.range(0)), mode = static_cast<int>(state.range(1));
  std::filesystem::path data = std::filesystem::temp_directory_path() / "vorn_look_bench";
  std::filesystem::remove_all(data);
  SessionOptions so;
  so.dataDir = data;
  so.headless = false;
  so.ads.latency = 0;
  LogCapture quiet;
  GameSession session(so);
  std::string error;
  WindowOptions wo;
  wo.vsync = false;
  auto window = GameWindow::open(session.runtime(), wo, &error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  Levels_Vorn_Kx::LevelNo = level - 1;
  if (!session.start("GamePlayVorn1")) {
    state.SkipWithError("cannot start the level");
    return;
  }
  render::RenderSettings& rs = window->renderSettings();
  if (mode >= 3) {
    // The player's graphics setting, as the game passes it on: 3 medium, 4 low.
    window->setGraphicsQuality([mode] { return mode - 2; });
  } else {
    rs.shadows = mode == 0;
    rs.particles = mode == 0 ? 1.0f : 0.0f;
    rs.textures = mode != 2;
  }
  auto frame = [&] {
    window->pumpEvents();
    session.frame();
  };
  for (int i = 0; i < 30; ++i) frame();  // the level has placed the chosen vehicle
  // Then dust behind the rear wheels of the vehicle in play.
  Runtime& rt = session.runtime();
  for (Scene* s : rt.scenes())
    s->forEachObject([&](SceneObject& o) {
      if (!o.activeInHierarchy() || !o.getComponent<Vehicle>()) return;
      for (const char* wheel : {"WheelRL", "WheelRR"})
        if (SceneObject* w = o.find(wheel)) {
          ParticleEmitter* e = w->add<ParticleEmitter>();
          e->rate = 60;
          e->color = {0.55f, 0.45f, 0.32f, 0.8f};
          e->colorEnd = {0.6f, 0.52f, 0.4f, 0};
          e->lifetime = 1.5f;
        }
    });
  for (int i = 0; i < 60; ++i) frame();
  int alive = 0;
  LiveList<ParticleEmitter>::all().forEach(
      [&](ParticleEmitter& e) { alive += static_cast<int>(e.particles().size()); });
  for (auto _ : state) frame();
  state.counters["particles"] = alive;
  render::FrameStats s = window->lastFrameStats();
  state.counters["draws"] = s.drawCalls;
  state.counters["triangles"] = static_cast<double>(s.triangles);
  const char* labels[] = {"all on", "shadows+particles off", "plain colours", "setting medium",
                          "setting low"};
  state.SetLabel(labels[mode]);
}

BENCHMARK(BM_LevelView)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 10, 1), {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

}  // namespace
