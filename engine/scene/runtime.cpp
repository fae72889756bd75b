#include "engine/scene/runtime.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/scene_loader.h"

namespace vorn {
namespace {

Runtime* gCurrent = nullptr;

}  // namespace

Runtime::Runtime(std::filesystem::path assetDir, const TypeRegistry& registry,
                 std::unique_ptr<AppServices> app)
    : assetDir_(std::move(assetDir)),
      registry_(registry),
      app_(app ? std::move(app) : std::make_unique<HeadlessAppServices>()),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1, &assets_)) {
  gCurrent = this;
}

Runtime::~Runtime() {
  // Scenes go first: their components' onDestroy may still reach the runtime.
  if (active_) active_->destroyAll();
  persistent_->destroyAll();
  active_.reset();
  persistent_.reset();
  // Components that outlive the runtime (scenes built by hand) forget it.
  for (Component* c : running_)
    if (c) c->runningIn_ = nullptr;
  running_.clear();
  if (gCurrent == this) gCurrent = nullptr;
}

Runtime* Runtime::current() {
  return gCurrent;
}

int Runtime::buildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < table_.size(); ++i)
    if (table_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::vector<Scene*> Runtime::scenes() const {
  std::vector<Scene*> out;
  if (active_) out.push_back(active_.get());
  out.push_back(persistent_.get());
  return out;
}

// Only notes the object; the move to the persistent scene happens in the next applyLoad().
void Runtime::markSurviveLoads(SceneObject& root) {
  if (root.parent()) {
    Log::warning("only a root object can survive scene loads: " + root.path());
    return;
  }
  if (std::find(survivors_.begin(), survivors_.end(), &root) == survivors_.end())
    survivors_.push_back(&root);
}

void Runtime::attachSystems(Scene& s) {
  for (auto& f : factories_)
    if (auto sys = f(s)) s.addSystem(std::move(sys));
}

namespace {
// Hidden objects get their awake too; only destroyed ones are passed over, with everything below
// them. Sizes are read anew each turn because an awake may add components or children.
void awakeAll(SceneObject& o) {
  if (o.destroyed()) return;
  for (size_t i = 0; i < o.components().size(); ++i) o.components()[i]->awake();
  for (size_t i = 0; i < o.childCount(); ++i) awakeAll(*o.child(i));
}
}  // namespace

void Runtime::awakeScene(Scene& s) {
  for (size_t i = 0; i < s.roots().size(); ++i) awakeAll(*s.roots()[i]);
}

// Replaces the scene on the spot, so component handlers should use loadScene() instead. A file
// that fails to load gives false as well.
bool Runtime::loadSceneNow(const std::string& name) {
  int index = buildIndexOf(name);
  if (index < 0) {
    Log::error("no scene named \"" + name + "\" in the scene table");
    return false;
  }
  applyLoad(index);
  return fatal_.empty();
}

// The last valid request of a frame wins; a bad name leaves an earlier one standing.
void Runtime::loadScene(const std::string& name) {
  int index = buildIndexOf(name);
  if (index < 0) {
    Log::error("cannot load scene \"" + name + "\": it is not in the scene table");
    return;
  }
  pending_ = index;
}

void Runtime::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(table_.size())) {
    Log::error("cannot load scene with build index " + std::to_string(buildIndex) +
               ": the scene table has " + std::to_string(table_.size()) + " scenes");
    return;
  }
  pending_ = buildIndex;
}

void Runtime::applyLoad(int buildIndex) {
  const SceneEntry& entry = table_[static_cast<size_t>(buildIndex)];
  std::unique_ptr<Scene> next;
  try {
    next = loadSceneFile(assetDir_, entry.file, entry.name, buildIndex, registry_, &assets_);
  } catch (const SceneFileError& e) {
    fatal_ = e.what();  // the app reports it and exits with status 2
    return;
  }
  if (active_) {
    // Survivors move out before the old scene is torn down; the assets they were wired to are
    // the run's and stay.
    for (SceneObject* o : survivors_)
      if (o->scene() == active_.get()) persistent_->addRoot(active_->detachRoot(o));
    active_->destroyAll();
    active_.reset();
  }
  active_ = std::move(next);
  // The structure stamp is a sum of two versions, so a new scene could match the old value (7 + 3
  // and 5 + 5 look alike); the flags force the rebuild.
  listsStale_ = runningStale_ = true;
  // Systems are attached before any awake runs, and active_ is already set, so an awake can reach
  // both.
  attachSystems(*active_);
  awakeScene(*active_);
}

void Runtime::endOfFrame() {
  for (Scene* s : liveScenes())
    if (s) s->flushDestroyed();
  survivors_.erase(std::remove_if(survivors_.begin(), survivors_.end(),
                                  [this](SceneObject* o) {
                                    // forget survivors that were destroyed this frame
                                    for (Scene* s : liveScenes())
                                      if (s)
                                        for (auto& r : s->roots())
                                          if (r.get() == o) return false;
                                    return true;
                                  }),
                   survivors_.end());
  if (pending_ >= 0) {
    int index = pending_;
    pending_ = -1;
    applyLoad(index);
    // Started at once: whatever draws the scene before its first frame (a frame held by a
    // full-screen ad, a screenshot) sees it set up, its camera and HUD as its start made them.
    if (fatal_.empty()) startPass();
  }
}

void Runtime::frame(double unscaledSeconds) {
  queue_.drain();
  for (auto& h : hooks_) h(unscaledSeconds);
  // A held frame returns before endOfFrame(), so destroyed objects and a pending load wait until
  // the hold ends.
  if (frameWorkHeld()) {
    clock_.beginFrozenFrame(unscaledSeconds);
    if (render_) render_();
    return;
  }
  int steps = clock_.beginFrame(unscaledSeconds);
  startPass();
  for (int i = 0; i < steps; ++i) fixedPass();
  updatePass();
  sequencePass();
  lateUpdatePass();
  for (Scene* s : liveScenes())
    if (s)
      for (auto& sys : s->systems()) sys->frameEnd();
  if (render_) render_();
  endOfFrame();
}

}  // namespace vorn
