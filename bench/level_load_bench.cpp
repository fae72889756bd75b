// Loading the levels: the whole gameplay scene with its ten terrain levels started headless, as
// the loading panel waits for it (budget well under 2 s), and a scene of the first N level files
// alone, to show how load time and memory grow with the number of levels. Counters: the process's
// peak resident memory (MB) and the heap the loaded scene holds (MB). In a window, the ground's
// bake on a level's first drawn frame is timed too (level N, counter bake_ms; needs a display:
// xvfb-run -a -s "-screen 0 1280x720x24").
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_session.h"
#include "app/game_types.h"
#include "content/level/level_file.h"
#include "engine/base/log.h"
#include "engine/platform/window.h"
#include "engine/scene/scene_loader.h"
#include "menus/levels_vorn_kx.h"

namespace {

using namespace vorn;

double peakMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Heap in use: what a loaded scene holds is the difference while it is alive.
double heapMb() {
  return static_cast<double>(mallinfo2().uordblks) / 1048576.0;
}

void BM_GameplaySceneStart(benchmark::State& state) {
  std::string pattern = std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX";
  std::string data = ::mkdtemp(pattern.data()) ? pattern : std::string();
  double held = 0;
  for (auto _ : state) {
    SessionOptions o;
    o.dataDir = data;
    o.ads.latency = 0;
    o.ads.fill = adsdk::FillMode::None;
    double before = heapMb();
    auto session = std::make_unique<GameSession>(o);
    if (!session->start("GamePlayVorn1")) state.SkipWithError("the gameplay scene did not start");
    session->frame();  // the first frame builds the shown level's physics
    held = heapMb() - before;
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = peakMb();
  state.counters["scene_MB"] = held;
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_GameplaySceneStart)->Unit(benchmark::kMillisecond)->Iterations(5);

// A scene of the first N level files with the shared pieces they name.
void BM_LoadLevelFiles(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::filesystem::path assets = GameSession::builtInAssets();
  std::string pattern = std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX";
  std::filesystem::path dir = ::mkdtemp(pattern.data()) ? pattern : std::string();
  std::filesystem::create_directory_symlink(assets / "levels", dir / "levels");
  std::filesystem::create_directory_symlink(assets / "images", dir / "images");  // their pictures
  std::filesystem::create_directories(dir / "scenes");
  {
    std::ifstream scene(assets / "scenes" / "gameplay.json");
    std::string text((std::istreambuf_iterator<char>(scene)), std::istreambuf_iterator<char>());
    // Only the shared assets of the real scene, then the levels.
    auto a = text.find("\"assets\""), o = text.find("\"objects\"");
    std::ofstream out(dir / "scenes" / "levels.json");
    out << "{" << text.substr(a, o - a)
        << R"("objects": [{"name": "GameManager", "components": [{"type": "GamePlay_Vorn_Kx"}]})";
    for (int i = 1; i <= n; ++i)
      out << R"(, {"level": "../levels/level_)" << i << R"(.json", "name": "Level)" << i << "\"}";
    out << "]}";
  }
  TypeRegistry reg;
  registerAllTypes(reg);
  double held = 0;
  for (auto _ : state) {
    double before = heapMb();
    auto scene = loadSceneFile(dir, "scenes/levels.json", "Levels", 0, reg);
    held = heapMb() - before;
    benchmark::DoNotOptimize(scene.get());
    state.PauseTiming();
    scene->abandon();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["levels"] = n;
  state.counters["scene_MB"] = held;
  state.counters["peak_MB"] = peakMb();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LoadLevelFiles)
    ->Arg(1)
    ->Arg(2)
    ->Arg(5)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Level 10 (the longest) with every scenery area holding N times its trees, bushes and stones
// (12 times is 4800 pieces, the most a level file may hold): placing them checks each against the
// route and the kept-clear spots. Second argument
// 1: the level read as text (printed by its reader and parsed again), as a data file's reader that
// returns text is; 0: its document handed to the loader as built.
void BM_LoadDenseScenery(benchmark::State& state) {
  const int times = static_cast<int>(state.range(0));
  const bool asText = state.range(1) != 0;
  const std::filesystem::path assets = GameSession::builtInAssets();
  std::string pattern = std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX";
  std::filesystem::path dir = ::mkdtemp(pattern.data()) ? pattern : std::string();
  std::filesystem::create_directories(dir / "levels");
  for (const char* f : {"level_10_height.png", "level_10_surface.png"})
    std::filesystem::create_symlink(assets / "levels" / f, dir / "levels" / f);
  std::filesystem::create_directory_symlink(assets / "images", dir / "images");  // its pictures
  {
    std::ifstream in(assets / "levels" / "level_10.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Every "count" of the scenery areas (the level's last list) multiplied.
    size_t at = text.find("\"scenery\"");
    std::string out = text.substr(0, at);
    for (size_t c; (c = text.find("\"count\": ", at)) != std::string::npos;) {
      size_t v = c + 9, end = text.find_first_of(",\n}", v);
      out += text.substr(at, v - at) + std::to_string(std::stoi(text.substr(v, end - v)) * times);
      at = end;
    }
    out += text.substr(at);
    std::ofstream(dir / "levels" / "level_10.json") << out;
  }
  std::filesystem::create_directories(dir / "scenes");
  {
    std::ifstream scene(assets / "scenes" / "gameplay.json");
    std::string text((std::istreambuf_iterator<char>(scene)), std::istreambuf_iterator<char>());
    auto a = text.find("\"assets\""), o = text.find("\"objects\"");
    std::ofstream(dir / "scenes" / "dense.json")
        << "{" << text.substr(a, o - a)
        << R"("objects": [{"name": "GameManager", "components": [{"type": "GamePlay_Vorn_Kx"}]},)"
        << R"({"level": "../levels/level_10.json", "name": "Level10"}]})";
  }
  TypeRegistry reg;
  registerAllTypes(reg);
  if (asText) reg.addFileReader("level", readLevelFile);
  for (auto _ : state) {
    auto scene = loadSceneFile(dir, "scenes/dense.json", "Dense", 0, reg);
    benchmark::DoNotOptimize(scene.get());
    state.PauseTiming();
    scene->abandon();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["times"] = times;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LoadDenseScenery)
    ->ArgsProduct({{1, 4, 12}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The first frames of level N in a window: the frame that bakes its ground is the one measured.
void BM_LevelGroundBake(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  std::string pattern = std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX";
  std::string data = ::mkdtemp(pattern.data()) ? pattern : std::string();
  double bake = 0;
  LogCapture quiet;
  for (auto _ : state) {
    state.PauseTiming();
    SessionOptions o;
    o.dataDir = data;
    o.headless = false;
    o.ads.latency = 0;
    o.ads.fill = adsdk::FillMode::None;
    GameSession session(o);
    WindowOptions wo;
    wo.vsync = false;
    std::string error;
    auto window = GameWindow::open(session.runtime(), wo, &error);
    if (!window) {
      state.SkipWithError(("no window: " + error).c_str());
      break;
    }
    Levels_Vorn_Kx::LevelNo = level - 1;
    if (!session.start("GamePlayVorn1")) {
      state.SkipWithError("the gameplay scene did not start");
      break;
    }
    bake = 0;
    for (int i = 0; i < 10 && bake == 0; ++i) {
      window->pumpEvents();
      session.frame();
      bake = window->lastFrameStats().bakeMs;
    }
    state.SetIterationTime(bake / 1000);
    state.ResumeTiming();
  }
  state.counters["bake_ms"] = bake;
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_LevelGroundBake)
    ->DenseRange(1, 10, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
