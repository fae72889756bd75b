// The screens a player meets, reached headless on the game's own scenes: the hub's menu and its
// panels, the profile, the level select, the garage and its sheets, and the level playing,
// paused, complete (and complete with a perfect run), failed and leaving. Shared by the back-key
// and the layout tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "engine/physics/vehicle.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "garage/garage_vorn_kx.h"
#include "menus/levels_vorn_kx.h"
#include "support/temp_dir.h"

namespace vorn::testing {

class ScreenStateTest : public ::testing::Test {
 public:
  struct State {
    const char* name;
    std::function<void(ScreenStateTest&)> enter;
  };

  void TearDown() override {
    session_.reset();
    Levels_Vorn_Kx::LevelNo = 0;
    Garage_Vorn_Kx::_index = 0;
  }

  // A fresh session on a fresh data directory; every ad fills at once, so banners show.
  GameSession& open() {
    session_.reset();
    data_ = std::make_unique<TempDir>();
    SessionOptions o;
    o.dataDir = data_->path();
    o.ads.latency = 0;
    o.ads.fill = adsdk::FillMode::Fill;
    session_ = std::make_unique<GameSession>(o);
    prepareStore(session_->store());
    return *session_;
  }
  // Runs on each fresh store before its first scene starts.
  virtual void prepareStore(PrefStore&) {}
  void start(const std::string& scene) {
    ASSERT_TRUE(session_->start(scene)) << session_->fatalError();
    settle();
  }
  // A few frames for the banners to load; a full-screen ad that came up is closed, as the player
  // would before doing anything else.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      session_->frame();
      if (session_->ads().fullScreenAdShowing()) session_->ads().closeShownAd();
    }
    session_->frame();
  }

  GameSession& session() { return *session_; }
  Runtime& rt() { return session_->runtime(); }
  SceneObject& obj(const std::string& path) {
    SceneObject* o = rt().activeScene()->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool visible(const std::string& path) { return obj(path).activeInHierarchy(); }
  void show(const std::string& path, bool on = true) { obj(path).setActive(on); }
  void click(const std::string& path) {
    Button* b = obj(path).getComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->click()) << path << " cannot be pressed";
    settle();
  }
  void call(const std::string& type, const std::string& handler, HandlerArg arg = {}) {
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
  double timeScale() { return rt().clock().timeScale(); }

  // The hub after a first run, with one of its screens in front.
  void hub(const char* screen = "MainMenuScreen") {
    open();
    start("MainMenuVorn1");
    if (std::string(screen) != "MainMenuScreen") {
      show("MainMenuScreen", false);
      show(screen);
      settle();
    }
  }
  void level() {
    Levels_Vorn_Kx::LevelNo = 0;
    Garage_Vorn_Kx::_index = 0;
    open();
    start("GamePlayVorn1");
  }

  // Every object's own active flag, by path, and the time scale: what "nothing happened" keeps.
  std::map<std::string, bool> snapshot() {
    std::map<std::string, bool> out;
    for (Scene* s : rt().scenes())
      s->forEachObject([&](SceneObject& o) { out[o.path()] = o.activeSelf(); });
    out["<time runs>"] = timeScale() > 0;
    return out;
  }

  static const std::vector<State>& states() {
    static const std::vector<State> all = {
        {"menu", [](ScreenStateTest& t) { t.hub(); }},
        {"settings open",
         [](ScreenStateTest& t) {
           t.hub();
           t.click("MainMenuScreen/TopBar/SettingsBtn");
         }},
        {"exit dialog",
         [](ScreenStateTest& t) {
           t.hub();
           t.click("MainMenuScreen/TopBar/ExitBtn");
         }},
        {"profile",
         [](ScreenStateTest& t) {
           t.hub();
           t.click("MainMenuScreen/TopBar/ProfileBtn");
         }},
        {"level select", [](ScreenStateTest& t) { t.hub("LevelSelectScreen"); }},
        {"level select loading",
         [](ScreenStateTest& t) {
           t.hub("LevelSelectScreen");
           t.call("Levels_Vorn_Kx", "SelectLevel", 0);
           t.settle();
         }},
        {"garage", [](ScreenStateTest& t) { t.hub("GarageScreen"); }},
        {"garage coin packs",
         [](ScreenStateTest& t) {
           t.hub("GarageScreen");
           t.click("GarageScreen/Canvas/CoinsBtn");
         }},
        {"garage flag shop",
         [](ScreenStateTest& t) {
           t.hub("GarageScreen");
           t.click("GarageScreen/Canvas/FlagBtn");
         }},
        {"garage paint shop",
         [](ScreenStateTest& t) {
           t.hub("GarageScreen");
           t.show("GarageScreen/Canvas/BodyPanel1");  // its entry button shows once selected
           t.settle();
         }},
        {"garage rim shop",
         [](ScreenStateTest& t) {
           t.hub("GarageScreen");
           t.show("GarageScreen/Canvas/RimPanel1");
           t.settle();
         }},
        {"garage horn shop",
         [](ScreenStateTest& t) {
           t.hub("GarageScreen");
           t.click("GarageScreen/Canvas/HornBtn");
         }},
        {"garage not enough coins",
         [](ScreenStateTest& t) {
           t.hub("GarageScreen");
           t.show("GarageScreen/Canvas/NotEnoughCoins");
           t.settle();
         }},
        {"level playing", [](ScreenStateTest& t) { t.level(); }},
        {"level paused",
         [](ScreenStateTest& t) {
           t.level();
           t.click("Canvas/Hud/PauseButton");
         }},
        {"level complete",
         [](ScreenStateTest& t) {
           t.level();
           t.call("GamePlay_Vorn_Kx", "Completed");
           t.session().run(6.1);
           t.settle();
         }},
        {"level complete, perfect",
         [](ScreenStateTest& t) {
           // Every pickup taken and the finish reached at once: gold, a new best, "Perfect run!".
           t.level();
           t.rt().activeScene()->forEachObject([](SceneObject& o) {
             if (o.compareTag("coin") || o.compareTag("coinbox")) o.setActive(false);
           });
           auto* game = t.rt().findComponent<GamePlay_Vorn_Kx>();
           ASSERT_NE(game, nullptr);
           SceneObject* finish = t.rt().activeScene()->findActiveWithTag("Finish");
           ASSERT_NE(finish, nullptr);
           Vehicle* v = game->Players.at(0)->getComponent<Vehicle>();
           ASSERT_NE(v, nullptr);
           v->teleport(finish->position(), finish->rotation());
           t.session().run(7.5);
           t.settle();
           ASSERT_TRUE(t.visible("RunCanvas/CompleteTimes/Perfect"));
         }},
        {"level failed",
         [](ScreenStateTest& t) {
           t.level();
           t.call("GamePlay_Vorn_Kx", "fail");
           t.settle();
         }},
        {"level loading",
         [](ScreenStateTest& t) {
           t.level();
           t.click("Canvas/Hud/PauseButton");
           t.click("Canvas/Panels/Pause/RestartButton");
         }},
    };
    return all;
  }

  std::unique_ptr<TempDir> data_;
  std::unique_ptr<GameSession> session_;  // declared last: it goes before its directory
};

}  // namespace vorn::testing
