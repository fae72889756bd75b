// Garage sessions on a fresh data directory: the real garage screen (loaded from a fixture scene
// that holds it with the ad service), opened the way the main menu opens it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "app/game_session.h"
#include "app/game_types.h"
#include "engine/adsdk/adsdk.h"
#include "engine/base/log.h"
#include "engine/scene/components/renderer.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "garage/garage_vorn_kx.h"
#include "support/temp_dir.h"

namespace vorn::testing {

// Counts the warning lines written while it lives.
class WarningCount {
 public:
  WarningCount() {
    id_ = Log::addSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) lines_.emplace_back(line);
    });
  }
  ~WarningCount() { Log::removeSink(id_); }
  size_t count() const { return lines_.size(); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  int id_;
  std::vector<std::string> lines_;
};

inline bool ownedMark(const SceneObject* button, size_t child) {
  if (!button || !button->child(child)) return false;
  const Button* b = button->getComponent<Button>();
  const Image* image = button->getComponent<Image>();
  return b && !b->interactable && image && !image->enabled() && button->child(child)->activeSelf();
}

inline bool shown(const SceneObject* o) {
  return o && o->activeSelf();
}
inline std::string text(const TextLabel* l) {
  return l ? l->text : "<no label>";
}

class GarageTest : public ::testing::Test {
 protected:
  void SetUp() override { resetClassWideState(); }
  void TearDown() override {
    session_.reset();
    resetClassWideState();
  }

  // A new session on this test's data directory (a relaunch when called again).
  GameSession& open(adsdk::FillMode fill = adsdk::FillMode::Fill) {
    session_.reset();
    SessionOptions o;
    o.dataDir = data_.path();
    o.ads.latency = 0;
    o.ads.fill = fill;
    session_ = std::make_unique<GameSession>(o);
    return *session_;
  }
  // Loads the garage's scene and opens the garage screen; the garage starts on that frame.
  Garage_Vorn_Kx& openGarage(const std::string& scene = "scenes/fixtures/garage_screen.json") {
    GameSession& s = session_ ? *session_ : open();
    EXPECT_TRUE(s.start(scene)) << s.fatalError();
    s.frame();
    SceneObject* screen = s.runtime().activeScene()->find("GarageScreen");
    EXPECT_NE(screen, nullptr);
    if (screen) screen->setActive(true);
    s.frame();
    Garage_Vorn_Kx* g = Garage_Vorn_Kx::instance.get();
    if (!g) throw std::runtime_error("the garage did not start");
    return *g;
  }
  // Runs frames until a rewarded interstitial has loaded (the first load is 3 s after start).
  void waitForRewardedAd() {
    for (int i = 0; i < 600; ++i) {
      AdsManager* ads = AdsManager::instance.get();
      if (ads && ads->checkIfAdmobRewardedInterstitialIsLoaded()) return;
      session_->frame();
    }
    FAIL() << "the rewarded interstitial never loaded";
  }
  // After a watch-ad press: the rewarded interstitial is on show; watch it to the end or close it
  // early, then let the reward reach the frame thread.
  void finishAd(bool earn) {
    session_->frame();
    auto ad = session_->ads().shownAd();
    ASSERT_TRUE(ad.has_value()) << "no ad on show";
    ASSERT_EQ(ad->format, adsdk::AdFormat::RewardedInterstitial);
    ASSERT_TRUE(earn ? session_->ads().earnShownAd() : session_->ads().closeShownAd());
    session_->run(0.1);  // the reward, then the reload, reach the frame thread
  }
  void click(SceneObject* o) {
    ASSERT_NE(o, nullptr);
    Button* b = o->getComponent<Button>();
    ASSERT_NE(b, nullptr) << o->path() << " has no button";
    ASSERT_TRUE(b->click()) << o->path() << " is hidden or not interactable";
  }
  SceneObject* find(const std::string& path) {
    return session_->runtime().activeScene()->find(path);
  }

  PrefStore& store() { return session_->store(); }
  int cash() { return store().getInt("TotalCash"); }
  GameSession& session() { return *session_; }

  TempDir data_;
  std::unique_ptr<GameSession> session_;  // declared last: it goes before its directory
};

}  // namespace vorn::testing
