// Scene runtime costs: one frame of a scene of 1000 objects that each update (budget 50 us), and
// loading a scene file of 1000 objects (budget 20 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/scene/builtins.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_loader.h"

namespace {

using namespace vorn;

// The least a behaviour can do every frame.
class Spinner : public Component {
 public:
  float degreesPerSecond = 90;
  float angle = 0;
  void update() override { angle += degreesPerSecond * (1.0f / 60); }
};

class BenchAssets {
 public:
  BenchAssets() {
    std::string pattern = std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX";
    dir_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    registerBuiltins(registry_);
    registry_.add<Spinner>("Spinner").field("degreesPerSecond", &Spinner::degreesPerSecond);
  }
  ~BenchAssets() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }
  const TypeRegistry& registry() const { return registry_; }

  // 1000 objects as a game level holds them: 100 groups of 10, each with a pose, a renderer and
  // a spinner, sharing a few materials.
  std::string writeScene() const {
    std::ofstream out(dir_ / "level.json");
    out << R"({"assets": {"textures": {"Mud": {"color": [0.4, 0.3, 0.2]}},
      "materials": {"Ground": {"texture": "Mud"}, "Paint": {"color": [1, 0, 0]}},
      "meshes": {"Box": {"shape": "box"}}}, "objects": [)";
    for (int g = 0; g < 100; ++g) {
      out << (g ? "," : "") << R"({"name": "Group)" << g << R"(", "children": [)";
      for (int i = 0; i < 9; ++i)
        out << (i ? "," : "") << R"({"name": "Item)" << i << R"(", "tag": "Coin", "position": [)"
            << i << ", 0, " << g << R"(], "rotation": [0, 45, 0], "components": [
                {"type": "Renderer", "mesh": "Box", "materials": ["Ground", "Paint"]},
                {"type": "Spinner", "degreesPerSecond": 30}]})";
      out << "]}";
    }
    out << "]}";
    return "level.json";
  }

 private:
  std::filesystem::path dir_;
  TypeRegistry registry_;
};

void BM_FrameOf1000UpdatingObjects(benchmark::State& state) {
  BenchAssets assets;
  std::ofstream(assets.dir() / "empty.json") << R"({"objects": []})";
  Runtime rt(assets.dir(), assets.registry());
  rt.setSceneTable({{"Empty", "empty.json"}});
  rt.loadSceneNow("Empty");
  Scene& scene = *rt.activeScene();
  // Ten roots of a hundred children: depth as well as breadth.
  for (int r = 0; r < 10; ++r) {
    SceneObject* root = scene.addRoot(std::make_unique<SceneObject>("Root"));
    root->add<Spinner>();
    for (int i = 0; i < 99; ++i)
      root->addChild(std::make_unique<SceneObject>("Child"))->add<Spinner>();
  }
  rt.awakeScene(scene);
  rt.frame(1.0 / 60);
  for (auto _ : state) rt.frame(1.0 / 60);
  benchmark::DoNotOptimize(scene.roots().front()->getComponent<Spinner>()->angle);
}
BENCHMARK(BM_FrameOf1000UpdatingObjects)->Unit(benchmark::kMicrosecond);

void BM_Load1000ObjectSceneFile(benchmark::State& state) {
  BenchAssets assets;
  std::string file = assets.writeScene();
  for (auto _ : state) {
    auto scene = loadSceneFile(assets.dir(), file, "Level", 0, assets.registry());
    benchmark::DoNotOptimize(scene.get());
  }
}
BENCHMARK(BM_Load1000ObjectSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace
