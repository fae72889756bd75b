// Sessions for the gameplay tests on a fresh data directory: either the real gameplay scene, or
// a small stand-in for it (plain objects where the scene has vehicles and levels) when the
// behaviour under test does not depend on the scene's content.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/game_session.h"
#include "app/game_types.h"
#include "core/save_keys.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "garage/garage_vorn_kx.h"
#include "menus/levels_vorn_kx.h"
#include "support/temp_dir.h"

namespace vorn::testing {

// An asset directory whose gameplay scene is `gameplayScene` (JSON text), with a stub main menu
// and the game's own ad service beside it.
class GameplayAssets {
 public:
  explicit GameplayAssets(const std::string& gameplayScene) {
    namespace fs = std::filesystem;
    const fs::path scenes = dir_.path() / "scenes";
    fs::create_directories(scenes);
    fs::create_directory_symlink(GameSession::builtInAssets() / "scenes" / "common",
                                 scenes / "common");
    writeFile(scenes / "gameplay.json", gameplayScene);
    writeFile(scenes / "main_menu.json",
              R"({"objects": [{"include": "common/ads_service.json"}, {"name": "MenuStub"}]})");
  }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

// The level controller with every list filled by plain objects: vehicles Car0 and Car1, levels
// Level0..Level9 each with a Start pose (all different) and an Ending view, level texts
// Text0..Text9, the three panels, the loading panel, the sounds and the two coin labels.
std::string controllerScene();

class GameplayTest : public ::testing::Test {
 protected:
  void SetUp() override { resetClassWideState(); }
  void TearDown() override {
    session_.reset();
    resetClassWideState();
  }

  // Starts the gameplay scene for level `levelNo` and vehicle `vehicle` and runs its first
  // frame. Ads do not fill unless asked, so that no interstitial holds the game's frames.
  GameSession& play(int levelNo, int vehicle = 0, const std::filesystem::path& assets = {},
                    adsdk::FillMode fill = adsdk::FillMode::None) {
    session_.reset();
    Levels_Vorn_Kx::LevelNo = levelNo;
    Garage_Vorn_Kx::_index = vehicle;
    SessionOptions o;
    o.dataDir = data_.path();
    o.assets = assets;
    o.ads.latency = 0;
    o.ads.fill = fill;
    session_ = std::make_unique<GameSession>(o);
    // The start countdown holds the vehicle for three seconds; tests of other rules drive at once.
    if (!countdown) session_->store().setInt(keys::CountdownOff, 1);
    EXPECT_TRUE(session_->start("GamePlayVorn1")) << session_->fatalError();
    session_->frame();
    return *session_;
  }

  GameSession& session() { return *session_; }
  Runtime& rt() { return session_->runtime(); }
  PrefStore& store() { return session_->store(); }
  GamePlay_Vorn_Kx& game() {
    GamePlay_Vorn_Kx* g = GamePlay_Vorn_Kx::instance.get();
    if (!g) throw std::runtime_error("no live level controller");
    return *g;
  }
  SceneObject& obj(const std::string& path) {
    SceneObject* o = rt().activeScene()->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  std::string sceneName() { return rt().activeScene()->name(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) session_->frame();
  }
  void seconds(double s) { session_->run(s); }
  // Runs frames until `done` holds; the seconds it took, or -1 past `limit`.
  double secondsUntil(const std::function<bool()>& done, double limit) {
    for (int f = 0; f <= static_cast<int>(limit * 60); ++f) {
      if (done()) return f * GameSession::kFrame;
      session_->frame();
    }
    return -1;
  }
  // Calls a handler the way a button's wiring does, by its registered name.
  void call(const std::string& handler, HandlerArg arg = {}) {
    const TypeInfo* t = session_->registry().find("GamePlay_Vorn_Kx");
    ASSERT_NE(t, nullptr);
    const HandlerInfo* h = t->handler(handler);
    ASSERT_NE(h, nullptr) << handler;
    h->call(game(), arg);
  }

  bool countdown = false;  // set before play() to start levels with their countdown
  TempDir data_;
  std::unique_ptr<GameSession> session_;  // last: it goes before its directories
};

// A one-frame wait in seconds, the tolerance of every timing check.
inline constexpr double kFrameSlack = 1.5 / 60.0;

}  // namespace vorn::testing
