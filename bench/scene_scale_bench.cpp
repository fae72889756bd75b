// How the frame grows with the scene: a level-sized scene with most of it hidden (as the gameplay
// scene keeps nine of its ten levels switched off) against a scene holding only what is shown;
// the frame as the shown part grows; a deep hierarchy against a shallow one of the same size,
// every object's world pose read each frame while each chain's root turns. Every frame is
// headless; allocs/frame counts the heap allocations of a steady frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/render/draw_pose.h"
#include "engine/scene/runtime.h"
#include "support/alloc_count.h"

namespace {

using namespace vorn;

constexpr double kFrame = 1.0 / 60;

class Turner : public Component {
 public:
  float angle = 0;
  void update() override {
    angle += 1.5f;
    object().setLocalRotation(Quat::axisAngle(Vec3::up(), angle));
  }
};

class Counter : public Component {
 public:
  int frames = 0;
  void update() override { ++frames; }
};

// A runtime with an empty persistent scene only: objects are added by hand.
class BareRuntime {
 public:
  BareRuntime() : rt_(".", registry_) {}
  Runtime& rt() { return rt_; }
  Scene& scene() { return rt_.persistentScene(); }

 private:
  TypeRegistry registry_;
  Runtime rt_;
};

// Runs steady frames and reports the allocations they made.
template <class Frame>
void runFrames(benchmark::State& state, Frame frame) {
  for (int i = 0; i < 3; ++i) frame();  // first frames start components and fill caches
  uint64_t before = vorn::testing::allocationCount();
  for (auto _ : state) frame();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(testing::allocationCount() - before) /
                         static_cast<double>(state.iterations()));
}

// `levels` roots of 10k objects each (100 groups of 100 updating objects), the first `shown`
// of them active.
void buildLevels(BareRuntime& b, int levels, int shown) {
  for (int l = 0; l < levels; ++l) {
    SceneObject* level = b.scene().addRoot(std::make_unique<SceneObject>("Level"));
    level->setActive(l < shown);
    for (int g = 0; g < 100; ++g) {
      SceneObject* group = level->addChild(std::make_unique<SceneObject>("Group"));
      group->add<Counter>();
      for (int i = 0; i < 99; ++i)
        group->addChild(std::make_unique<SceneObject>("Item"))->add<Counter>();
    }
  }
  b.rt().awakeScene(b.scene());
}

void BM_FrameLevels(benchmark::State& state) {
  BareRuntime b;
  buildLevels(b, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  runFrames(state, [&] { b.rt().frame(kFrame); });
  state.counters["objects"] = static_cast<double>(state.range(0)) * 10000;
  state.counters["active"] = static_cast<double>(state.range(1)) * 10000;
}
// 10k of 10k, 10k of 100k, 100k of 100k.
BENCHMARK(BM_FrameLevels)
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({10, 10})
    ->Unit(benchmark::kMicrosecond);

// 4000 objects in chains `depth` deep; each chain's root turns every frame and every object's
// drawn pose is read after the updates, as the renderer reads them.
void BM_FrameHierarchyDepth(benchmark::State& state) {
  constexpr int kObjects = 4000;
  const int depth = static_cast<int>(state.range(0));
  BareRuntime b;
  std::vector<const SceneObject*> all;
  for (int c = 0; c < kObjects / depth; ++c) {
    SceneObject* o = b.scene().addRoot(std::make_unique<SceneObject>("Chain"));
    o->add<Turner>();
    all.push_back(o);
    for (int d = 1; d < depth; ++d) {
      o = o->addChild(std::make_unique<SceneObject>("Link"));
      o->setLocalPosition({0, 0, 1});
      all.push_back(o);
    }
  }
  b.rt().awakeScene(b.scene());
  float sum = 0;
  render::DrawPoses poses(0.5f);  // kept across frames, as a renderer keeps it
  b.rt().setRenderer([&] {
    poses.restart(0.5f);
    for (const SceneObject* o : all) sum += poses.of(*o).position.x;
  });
  runFrames(state, [&] { b.rt().frame(kFrame); });
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FrameHierarchyDepth)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

// A steady frame of updating objects whose components also keep a timed sequence waiting and
// read their world pose: what an idle level costs besides its physics.
TimedSequence waitLong() {
  co_await wait(1e9);
}
class Waiter : public Component {
 public:
  Vec3 seen{};
  void start() override { startSequence(waitLong()); }
  void lateUpdate() override { seen = object().position(); }
};

void BM_SteadyFrameAllocations(benchmark::State& state) {
  BareRuntime b;
  for (int r = 0; r < 10; ++r) {
    SceneObject* root = b.scene().addRoot(std::make_unique<SceneObject>("Root"));
    root->add<Turner>();
    for (int i = 0; i < 99; ++i)
      root->addChild(std::make_unique<SceneObject>("Child"))->add<Waiter>();
  }
  b.rt().awakeScene(b.scene());
  runFrames(state, [&] { b.rt().frame(kFrame); });
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
