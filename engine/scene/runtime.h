// The runtime: the scene table, the loaded scenes, the frame loop and the engine's services.
// One Runtime exists while the game (or a test) runs; Runtime::current() reaches it.
//
// Frame order: drain the main-thread queue; frame hooks (SDK clock, input sources); start pass;
// fixed steps (fixedUpdate, each scene system's step and callbacks); update; timed sequences;
// lateUpdate; frame end of systems; render; end-of-frame work (destroyed objects, a pending load,
// whose scene is started at once, before anything can draw it).
// While the frame work is held (a full-screen ad on show) only the queue, hooks and render run.
//
// The passes walk lists, not the tree: per hook, the components of objects active in the
// hierarchy whose type overrides it (and those not started yet), in scene order, rebuilt when a
// scene's structure version moves; timed sequences tick from a list of the components that have
// some running, also in scene order. A pass whose handler changes the structure carries on from
// that component as a walk of the tree would (objects shown later in the pass are reached, a
// handler hiding its own object ends that object's turn). A steady frame allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/main_thread_queue.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"
#include "engine/services/app_services.h"
#include "engine/time/clock.h"

namespace vorn {

struct SceneEntry {
  std::string name;
  std::string file;  // below the asset directory, e.g. "scenes/splash.json"
};

class Runtime {
 public:
  Runtime(std::filesystem::path assetDir, const TypeRegistry& registry,
          std::unique_ptr<AppServices> app = nullptr);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime* current();

  Clock& clock() { return clock_; }
  Input& input() { return input_; }
  MainThreadQueue& queue() { return queue_; }
  AppServices& app() { return *app_; }
  const TypeRegistry& registry() const { return registry_; }
  const std::filesystem::path& assetDir() const { return assetDir_; }
  // The run's assets: every scene loaded names its textures, materials, meshes and sounds here.
  AssetLibrary& assets() { return assets_; }

  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float v) { listenerVolume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

  // Scenes. The table's order gives the build indexes.
  void setSceneTable(std::vector<SceneEntry> table) { table_ = std::move(table); }
  const std::vector<SceneEntry>& sceneTable() const { return table_; }
  int buildIndexOf(std::string_view name) const;
  // Loads at once (start-up). Throws SceneFileError for a bad file; false for an unknown name.
  bool loadSceneNow(const std::string& name);
  // Loads at the end of this frame; an unknown name or index is one log line and nothing else.
  void loadScene(const std::string& name);
  void loadScene(int buildIndex);
  bool loadPending() const { return pending_ >= 0; }
  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  // Active scene first, then the objects that survive loads.
  std::vector<Scene*> scenes() const;
  // The same two without allocating (per-frame callers): the active one may be null.
  std::array<Scene*, 2> liveScenes() const { return {active_.get(), persistent_.get()}; }
  // The root object survives later scene loads.
  void markSurviveLoads(SceneObject& root);
  template <class T>
  T* findComponent() const {
    for (Scene* s : scenes())
      if (T* t = s->findComponent<T>()) return t;
    return nullptr;
  }

  void addSystemFactory(SceneSystemFactory f) { factories_.push_back(std::move(f)); }

  // The frame loop.
  void frame(double unscaledSeconds);
  void addFrameHook(std::function<void(double)> hook) { hooks_.push_back(std::move(hook)); }
  void setFrameWorkHeld(std::function<bool()> held) { held_ = std::move(held); }
  void setRenderer(std::function<void()> render) { render_ = std::move(render); }
  // Whether frames are drawn (a window is open): work that only shows, like particles, is
  // skipped when they are not.
  bool draws() const { return static_cast<bool>(render_); }
  bool frameWorkHeld() const { return held_ && held_(); }

  // A scene that failed to load during the run: the app reports it and exits with status 2.
  const std::string& fatalError() const { return fatal_; }

  // Awake for every component of a freshly built scene (also used by tests building by hand).
  void awakeScene(Scene& s);
  void attachSystems(Scene& s);

 private:
  friend class Component;
  // Per hook, in scene order (see the top of the file).
  struct HookLists {
    std::vector<Component*> start, fixed, update, late;
  };

  void startPass();
  void fixedPass();
  void updatePass();
  void sequencePass();
  void lateUpdatePass();
  void endOfFrame();
  void applyLoad(int buildIndex);
  uint64_t structureStamp() const;
  void refreshLists();
  void collect(SceneObject& o);
  void pruneLists();
  template <class Fn>
  void runPass(std::vector<Component*>& list, Fn fn);
  void resumeAfter(Component& c, const std::function<void(Component&)>& fn);
  // Running sequences.
  void noteRunning(Component& c);
  void forgetRunning(Component& c);
  bool treeBefore(const Component* a, const Component* b) const;

  std::filesystem::path assetDir_;
  const TypeRegistry& registry_;
  std::unique_ptr<AppServices> app_;
  Clock clock_;
  Input input_;
  AssetLibrary assets_;  // before the scenes: they point into it
  MainThreadQueue queue_;
  float listenerVolume_ = 1.0f;
  std::vector<SceneEntry> table_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<SceneSystemFactory> factories_;
  std::vector<std::function<void(double)>> hooks_;
  std::function<bool()> held_;
  std::function<void()> render_;
  std::vector<SceneObject*> survivors_;
  int pending_ = -1;
  std::string fatal_;
  HookLists lists_;
  bool listsStale_ = true, listsNeedPrune_ = false;
  uint64_t listsStamp_ = 0;
  std::vector<Component*> running_;  // components with sequences or delayed calls, scene order
  bool runningStale_ = true, ticking_ = false;
  uint64_t runningStamp_ = 0;
  size_t cursor_ = 0;  // the sequence pass's place in running_
};

}  // namespace vorn
