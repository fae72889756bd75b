// A hub session on a fresh data directory for the menu tests. The scenes are the game's own,
// except that the gameplay scene is a stub, so a level select that loads it can be watched
// without building a level.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/game_types.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "support/temp_dir.h"

namespace vorn::testing {

// The game's scene files with a stub gameplay scene beside them.
class StubGameplayAssets {
 public:
  StubGameplayAssets() {
    namespace fs = std::filesystem;
    const fs::path real = GameSession::builtInAssets() / "scenes";
    const fs::path scenes = dir_.path() / "scenes";
    fs::create_directories(scenes);
    for (const char* entry : {"splash.json", "main_menu.json", "main_menu", "common"})
      fs::create_directory_symlink(real / entry, scenes / entry);
    // The hub's vehicles are drawn from their model files.
    fs::create_directory_symlink(GameSession::builtInAssets() / "models", dir_.path() / "models");
    writeFile(scenes / "gameplay.json",
              R"({"objects": [{"include": "common/ads_service.json"}, {"name": "GameplayStub"}]})");
  }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

class MenuTest : public ::testing::Test {
 public:
  void SetUp() override { resetClassWideState(); }
  void TearDown() override {
    session_.reset();
    resetClassWideState();
  }

  // A new session on this test's data directory (a relaunch when called again).
  GameSession& open(adsdk::FillMode fill = adsdk::FillMode::Fill) {
    session_.reset();
    SessionOptions o;
    o.dataDir = data_->path();
    o.assets = assets_.path();
    o.ads.latency = 0;
    o.ads.fill = fill;
    session_ = std::make_unique<GameSession>(o);
    return *session_;
  }
  // Opens a session when none is open, starts `scene` and runs its first frame.
  GameSession& startIn(const std::string& scene) {
    GameSession& s = session_ ? *session_ : open();
    EXPECT_TRUE(s.start(scene)) << s.fatalError();
    s.frame();
    return s;
  }

  GameSession& session() { return *session_; }
  Runtime& rt() { return session_->runtime(); }
  PrefStore& store() { return session_->store(); }
  SceneObject& obj(const std::string& path) {
    SceneObject* o = rt().activeScene()->find(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    static SceneObject missing("missing");
    return o ? *o : missing;
  }
  bool visible(const std::string& path) { return obj(path).activeInHierarchy(); }
  // Presses a button as a player would; fails the test when it cannot be pressed.
  void click(const std::string& path) {
    Button* b = obj(path).getComponent<Button>();
    ASSERT_NE(b, nullptr) << path << " has no button";
    ASSERT_TRUE(b->click()) << path << " is hidden or not interactable";
  }
  std::string text(const std::string& path) {
    TextLabel* l = obj(path).getComponent<TextLabel>();
    return l ? l->text : "<no label>";
  }
  template <class T>
  T& live() {
    T* t = rt().findComponent<T>();
    if (!t) throw std::runtime_error("no live component of the asked type");
    return *t;
  }
  // Calls a handler the way a button's wiring does, by its registered name.
  void callHandler(const std::string& type, const std::string& handler, HandlerArg arg = {}) {
    const TypeInfo* t = session_->registry().find(type);
    ASSERT_NE(t, nullptr) << type;
    const HandlerInfo* h = t->handler(handler);
    ASSERT_NE(h, nullptr) << type << "." << handler;
    Component* c = nullptr;
    for (Scene* s : rt().scenes())
      s->forEachObject([&](SceneObject& o) {
        for (auto& comp : o.components())
          if (!c && t->isA(*comp)) c = comp.get();
      });
    ASSERT_NE(c, nullptr) << "no live " << type;
    h->call(*c, arg);
  }

  // Ends the session and starts over on an empty data directory.
  void freshInstall() {
    session_.reset();
    data_ = std::make_unique<TempDir>();
  }
  const std::filesystem::path& dataDir() const { return data_->path(); }
  std::string sceneName() { return rt().activeScene()->name(); }

  std::unique_ptr<TempDir> data_ = std::make_unique<TempDir>();
  StubGameplayAssets assets_;
  std::unique_ptr<GameSession> session_;  // declared last: it goes before its directories
};

}  // namespace vorn::testing
