// Frame cost of the window at 1280x720 (llvmpipe under Xvfb on the build machines): a level-like
// fixture scene (terrain, road, truck, coins, trees, HUD) against a frame that only clears, with
// the draw calls and triangles per frame as counters. Budget: under 300 draws and 50k triangles.
// Needs a display (run under xvfb-run -a -s "-screen 0 1280x720x24"); skips without one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/window.h"
#include "engine/render/render_types.h"
#include "engine/scene/builtins.h"
#include "engine/scene/runtime.h"

namespace {

using namespace vorn;

std::filesystem::path assetDir() {
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

void runScene(benchmark::State& state, const std::string& file) {
  TypeRegistry registry;
  registerBuiltins(registry);
  registerRenderTypes(registry);
  Runtime rt(assetDir(), registry);
  rt.setSceneTable({{"Bench", file}});
  if (!rt.loadSceneNow("Bench")) {
    state.SkipWithError(("cannot load " + file).c_str());
    return;
  }
  WindowOptions o;
  o.vsync = false;
  std::string error;
  auto window = GameWindow::open(rt, o, &error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  for (int i = 0; i < 10; ++i) {  // caches filled, shaders compiled
    window->pumpEvents();
    rt.frame(1.0 / 60);
  }
  for (auto _ : state) {
    window->pumpEvents();
    rt.frame(1.0 / 60);
  }
  render::FrameStats s = window->lastFrameStats();
  state.counters["draws"] = s.drawCalls;
  state.counters["triangles"] = static_cast<double>(s.triangles);
}

void BM_WindowFrame_Level(benchmark::State& state) {
  runScene(state, "scenes/fixtures/render_level.json");
}
void BM_WindowFrame_ClearOnly(benchmark::State& state) {
  runScene(state, "scenes/fixtures/render_empty.json");
}

BENCHMARK(BM_WindowFrame_Level)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_WindowFrame_ClearOnly)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
