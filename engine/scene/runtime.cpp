#include "engine/scene/runtime.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene_loader.h"

namespace vorn {
namespace {

Runtime* gCurrent = nullptr;

// Depth-first over the objects active in the hierarchy, in scene order, without re-walking
// parents for every component.
void visitActive(SceneObject& o, const std::function<void(Component&)>& fn) {
  if (!o.activeSelf() || o.destroyed()) return;
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component& c = *o.components()[i];
    if (c.enabled()) fn(c);
    if (!o.activeSelf()) return;  // a handler hid its own object
  }
  for (size_t i = 0; i < o.childCount(); ++i) visitActive(*o.child(i), fn);
}

void visitAll(SceneObject& o, const std::function<void(Component&)>& fn) {
  if (o.destroyed()) return;
  for (size_t i = 0; i < o.components().size(); ++i) fn(*o.components()[i]);
  for (size_t i = 0; i < o.childCount(); ++i) visitAll(*o.child(i), fn);
}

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

void Runtime::awakeScene(Scene& s) {
  for (size_t i = 0; i < s.roots().size(); ++i)
    visitAll(*s.roots()[i], [](Component& c) { c.awake(); });
}

bool Runtime::loadSceneNow(const std::string& name) {
  int index = buildIndexOf(name);
  if (index < 0) {
    Log::error("no scene named \"" + name + "\" in the scene table");
    return false;
  }
  applyLoad(index);
  return fatal_.empty();
}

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
  attachSystems(*active_);
  awakeScene(*active_);
}

void Runtime::forActiveComponents(const std::function<void(Component&)>& fn) {
  for (Scene* s : scenes())
    for (size_t i = 0; i < s->roots().size(); ++i) visitActive(*s->roots()[i], fn);
}

void Runtime::startPass() {
  forActiveComponents([](Component& c) {
    if (!c.started_) {
      c.started_ = true;
      c.start();
    }
  });
}

void Runtime::fixedPass() {
  forActiveComponents([](Component& c) {
    if (!c.started_) {
      c.started_ = true;
      c.start();
    }
    c.fixedUpdate();
  });
  for (Scene* s : scenes())
    for (auto& sys : s->systems()) sys->fixedStep(Clock::kFixedStep);
}

void Runtime::updatePass() {
  forActiveComponents([](Component& c) {
    if (!c.started_) {
      c.started_ = true;
      c.start();
    }
    c.update();
  });
}

void Runtime::sequencePass() {
  double now = clock_.time();
  for (Scene* s : scenes())
    for (size_t i = 0; i < s->roots().size(); ++i)
      visitAll(*s->roots()[i], [now](Component& c) {
        if (!c.sequences().idle()) c.sequences().tick(now);
      });
}

void Runtime::lateUpdatePass() {
  forActiveComponents([](Component& c) {
    if (c.started_) c.lateUpdate();
  });
}

void Runtime::endOfFrame() {
  for (Scene* s : scenes()) s->flushDestroyed();
  survivors_.erase(std::remove_if(survivors_.begin(), survivors_.end(),
                                  [this](SceneObject* o) {
                                    // forget survivors that were destroyed this frame
                                    for (Scene* s : scenes())
                                      for (auto& r : s->roots())
                                        if (r.get() == o) return false;
                                    return true;
                                  }),
                   survivors_.end());
  if (pending_ >= 0) {
    int index = pending_;
    pending_ = -1;
    applyLoad(index);
  }
}

void Runtime::frame(double unscaledSeconds) {
  queue_.drain();
  for (auto& h : hooks_) h(unscaledSeconds);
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
  for (Scene* s : scenes())
    for (auto& sys : s->systems()) sys->frameEnd();
  if (render_) render_();
  endOfFrame();
}

}  // namespace vorn
