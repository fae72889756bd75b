// A runtime over a fresh asset directory with the built-in types and a Probe component that
// writes every hook and handler call to a journal, so that tests can compare call orders.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/builtins.h"
#include "engine/scene/runtime.h"
#include "engine/scene/ui_action.h"
#include "support/temp_dir.h"

namespace vorn::testing {

constexpr double kFrame = 1.0 / 60.0;

// "Object.hook" lines in call order; cleared by every RuntimeTest.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

class Probe : public Component {
 public:
  // Scene fields, one of each kind the loader fills.
  std::string label;
  int number = 0;
  float speed = 0;
  bool flag = false;
  Vec3 offset{};
  std::vector<int> ints;
  std::vector<std::string> words;
  SceneObject* target = nullptr;
  std::vector<SceneObject*> targets;
  Probe* peer = nullptr;
  Texture* texture = nullptr;
  Material* material = nullptr;
  SoundClip* sound = nullptr;
  std::vector<UiAction> actions;

  // Frame hooks (start, update, lateUpdate) are journaled unless noteFrames is off, fixed steps
  // only when asked: most tests care about a few lines. The counters always count.
  bool noteFrames = true, noteFixed = false;
  std::function<void(Probe&)> onAwake, onStart, onUpdate;
  int starts = 0, fixedUpdates = 0, updates = 0;

  void awake() override {
    note("awake");
    if (onAwake) onAwake(*this);
  }
  void start() override {
    ++starts;
    if (noteFrames) note("start");
    if (onStart) onStart(*this);
  }
  void fixedUpdate() override {
    ++fixedUpdates;
    if (noteFixed) note("fixedUpdate");
  }
  void update() override {
    ++updates;
    if (noteFrames) note("update");
    if (onUpdate) onUpdate(*this);
  }
  void lateUpdate() override {
    if (noteFrames) note("lateUpdate");
  }
  void onDestroy() override { note("onDestroy"); }

  // Handlers for button wiring.
  void Ping() { note("Ping"); }
  void SetNumber(int n) {
    number = n;
    note("SetNumber " + std::to_string(n));
  }
  void SetLabel(const std::string& s) {
    label = s;
    note("SetLabel " + s);
  }

  void note(const std::string& what) { journal().push_back(object().name() + "." + what); }
};

inline void registerProbe(TypeRegistry& r) {
  r.add<Probe>("Probe")
      .field("label", &Probe::label)
      .field("number", &Probe::number)
      .field("speed", &Probe::speed)
      .field("flag", &Probe::flag)
      .field("offset", &Probe::offset)
      .field("ints", &Probe::ints)
      .field("words", &Probe::words)
      .field("target", &Probe::target)
      .field("targets", &Probe::targets)
      .field("peer", &Probe::peer)
      .field("texture", &Probe::texture)
      .field("material", &Probe::material)
      .field("sound", &Probe::sound)
      .field("actions", &Probe::actions)
      .handler("Ping", &Probe::Ping)
      .handler("SetNumber", &Probe::SetNumber)
      .handler("SetLabel", &Probe::SetLabel);
}

// Usable on its own where a test needs a fresh runtime per table row.
class RuntimeHarness {
 public:
  // Scene files come from a fresh temporary directory unless `assetDir` names one.
  explicit RuntimeHarness(const std::filesystem::path& assetDir = {}) {
    registerBuiltins(registry_);
    registerProbe(registry_);
    journal().clear();
    rt_ = std::make_unique<Runtime>(assetDir.empty() ? assets_.path() : assetDir, registry_);
  }

  Runtime& rt() { return *rt_; }

  // Writes scene files into the asset directory; the table order gives the build indexes.
  void setScenes(const std::vector<std::pair<std::string, std::string>>& nameAndJson) {
    std::vector<SceneEntry> table;
    for (auto& [name, text] : nameAndJson) {
      writeFile(assets_.path() / (name + ".json"), text);
      table.push_back({name, name + ".json"});
    }
    rt_->setSceneTable(table);
  }

  // An empty active scene for objects built in code: add roots, then call wake().
  Scene& emptyScene() {
    setScenes({{"Empty", R"({"objects": []})"}});
    EXPECT_TRUE(rt_->loadSceneNow("Empty"));
    return *rt_->activeScene();
  }
  static SceneObject* addObject(Scene& s, const std::string& name) {
    return s.addRoot(std::make_unique<SceneObject>(name));
  }
  static SceneObject* addChild(SceneObject& parent, const std::string& name) {
    return parent.addChild(std::make_unique<SceneObject>(name));
  }
  void wake() { rt_->awakeScene(*rt_->activeScene()); }

  void frames(int n, double seconds = kFrame) {
    for (int i = 0; i < n; ++i) rt_->frame(seconds);
  }
  // The journal since the last call.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(journal());
    return out;
  }

  Probe* probe(const std::string& path) {
    SceneObject* o = nullptr;
    for (Scene* s : rt_->scenes())
      if (!o) o = s->find(path);
    return o ? o->getComponent<Probe>() : nullptr;
  }

  TempDir assets_;
  TypeRegistry registry_;
  std::unique_ptr<Runtime> rt_;
};

class RuntimeTest : public ::testing::Test, public RuntimeHarness {};

}  // namespace vorn::testing
