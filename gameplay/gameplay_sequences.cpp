// The level controller's timed sequences: completing the level and leaving the scene. Every
// wait counts scaled time, so a pause holds them where they are.
#include <string>

#include "ads/ads_manager.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/base/log.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "menus/levels_vorn_kx.h"

namespace vorn {
namespace {

// Takes no level: the scene is loaded again by its build index, and the class-wide LevelNo carries
// the choice across. Without a runtime or an active scene nothing happens.
void reloadActiveScene() {
  Runtime* rt = Runtime::current();
  if (rt && rt->activeScene()) rt->loadScene(rt->activeScene()->buildIndex());
}

void loadMainMenu() {
  if (Runtime* rt = Runtime::current()) rt->loadScene(GamePlay_Vorn_Kx::HomeScene);
}

void showBannersForMenu() {
  if (AdsManager* ads = AdsManager::instance.get()) {
    ads->showAdMobBannerTopLeft();
    ads->showAdMobBannerTopRight();
    ads->showAdMobRectangleBannerBottomLeft();
  }
}

void showInterstitial() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->showAdmobInterstitial();
}

}  // namespace

TimedSequence GamePlay_Vorn_Kx::Completed_Time() {
  co_await wait(1.0);
  setShown(EndingScene, Levels_Vorn_Kx::LevelNo, "EndingScene", true);
  co_await wait(5.0);
  const int level = Levels_Vorn_Kx::LevelNo;
  setShown(EndingScene, level, "EndingScene", false);
  setShown(Level_No_Text, level, "Level_No_Text", false);
  setShown(Panels, 1, "Panels", true);
  if (AdsManager* ads = AdsManager::instance.get()) {
    ads->showAdMobRectangleBannerBottomLeft();
    ads->showAdMobBannerTopRight();
    ads->showAdMobBannerTopLeft();
  }
  if (level >= 0 && level < kLevelCount)
    prefs().setInt(compositeKey(keys::LevelBase, level), 1);
  else
    Log::warning("level " + std::to_string(level) + " completed outside the levels 0 to " +
                 std::to_string(kLevelCount - 1) + ": not recorded");
  setTimeScale(0);
}

TimedSequence GamePlay_Vorn_Kx::NextTimeDelay() {
  co_await wait(1.0);
  showInterstitial();
  co_await wait(2.0);
  if (!NextGoesHome && Levels_Vorn_Kx::LevelNo < kLevelCount) {
    reloadActiveScene();
  } else {
    // Past the last level (also after Next was pressed more than once there), or a level
    // played on its own.
    setTimeScale(1);
    loadMainMenu();
  }
}

// Banners show at once, the interstitial after 1 second and the reload after 3.5, in scaled time,
// so the scale must be above 0 for the sequence to end.
TimedSequence GamePlay_Vorn_Kx::RestartDelayTime() {
  showBannersForMenu();
  co_await wait(1.0);
  showInterstitial();
  co_await wait(2.5);
  reloadActiveScene();
}

TimedSequence GamePlay_Vorn_Kx::HomeDelayTime() {
  showBannersForMenu();
  co_await wait(1.0);
  showInterstitial();
  co_await wait(2.5);
  loadMainMenu();
}

}  // namespace vorn
