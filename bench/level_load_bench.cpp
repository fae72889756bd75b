// Loading the levels: the whole gameplay scene with its ten terrain levels started headless, as
// the loading panel waits for it (budget well under 2 s), and a scene of the first N level files
// alone, to show how load time and memory grow with the number of levels. Counters: the process's
// peak resident memory (MB) and the heap the loaded scene holds (MB).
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
#include "engine/scene/scene_loader.h"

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

}  // namespace
