// Scene start and the handlers of the level controller.
#include "gameplay/gameplay_vorn_kx.h"

#include <climits>
#include <string>

#include "ads/ads_manager.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "core/upgrades.h"
#include "engine/audio/sound_source.h"
#include "engine/base/log.h"
#include "engine/physics/vehicle.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "gameplay/checked_entry.h"
#include "garage/garage_vorn_kx.h"
#include "menus/levels_vorn_kx.h"

namespace vorn {

void GamePlay_Vorn_Kx::setTimeScale(double scale) {
  if (Runtime* rt = Runtime::current()) rt->clock().setTimeScale(scale);
}

void GamePlay_Vorn_Kx::setListenerVolume(float volume) {
  if (Runtime* rt = Runtime::current()) rt->setListenerVolume(volume);
}

void GamePlay_Vorn_Kx::setShown(const std::vector<SceneObject*>& list, int index,
                                std::string_view listName, bool shown) {
  if (SceneObject* o = checkedEntry(list, index, listName)) o->setActive(shown);
}

void GamePlay_Vorn_Kx::start() {
  setTimeScale(1);
  instance = handleAs<GamePlay_Vorn_Kx>();
  // The bought upgrades go on before the vehicle is shown: it is built on its first step.
  const int vehicle = Garage_Vorn_Kx::_index;
  if (SceneObject* p = checkedEntry(Players, vehicle, "Players")) {
    if (Vehicle* v = p->getComponent<Vehicle>())
      applyUpgrades(*v, vehicle, storedUpgrades(prefs(), vehicle));
    p->setActive(true);
  }
  // One warning for a level number outside the game's levels, not one per list it indexes.
  const int level = Levels_Vorn_Kx::LevelNo;
  if (level >= 0 && level < kLevelCount) {
    setShown(Levels, level, "Levels", true);
    setShown(Level_No_Text, level, "Level_No_Text", true);
    // Places the vehicle at once, so the banners below already see it on its start pose.
    startLevelScript(level);
    if (static_cast<size_t>(level) < LevelMusic.size() && LevelMusic[static_cast<size_t>(level)])
      LevelMusic[static_cast<size_t>(level)]->play();
  } else {
    Log::warning("Levels_Vorn_Kx.LevelNo is " + std::to_string(level) +
                 ", outside the levels 0 to " + std::to_string(kLevelCount - 1) +
                 ": no level is built");
  }
  if (AdsManager* ads = AdsManager::instance.get()) {
    ads->showAdMobBannerTopLeft();
    ads->showAdMobBannerTopRight();
    // A rectangle banner the previous scene left at the bottom left.
    ads->hideAdmobBottomLeftBanner();
  }
}

void GamePlay_Vorn_Kx::Tilt() {
  prefs().setInt(keys::MobileControl, 0);
  // The HUD's Tilt button switches the steering to the device's tilt, as the settings' choice
  // does; the settings switch it back.
  prefs().setInt(keys::ControlScheme, 1);
}

void GamePlay_Vorn_Kx::pause() {
  if (AdsManager* ads = AdsManager::instance.get()) {
    ads->showAdMobBannerTopLeft();
    ads->showAdMobBannerTopRight();
    ads->showAdMobRectangleBannerBottomLeft();
    ads->showAdmobInterstitial();
  }
  setShown(Panels, 0, "Panels", true);
  setListenerVolume(0);
  setTimeScale(0);
}

void GamePlay_Vorn_Kx::Resume() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->hideAdmobBottomLeftBanner();
  setListenerVolume(1);
  setTimeScale(1);
}

void GamePlay_Vorn_Kx::fail() {
  setShown(Panels, 2, "Panels", true);
  if (FailSound) FailSound->play();
  setTimeScale(0);
}

void GamePlay_Vorn_Kx::Completed() {
  completions_.push_back(startSequence(Completed_Time()));
}

void GamePlay_Vorn_Kx::beginLeaving() {
  leaving_ = true;
  setTimeScale(1);
  // A pause left the listener silent; the next scene must not start mute.
  setListenerVolume(1);
}

void GamePlay_Vorn_Kx::startLeaveSequence(TimedSequence seq) {
  // A completion still under way would freeze time at its end and stall this sequence on the
  // loading panel.
  for (SequenceId id : completions_) stopSequence(id);
  completions_.clear();
  startSequence(std::move(seq));
}

void GamePlay_Vorn_Kx::Next() {
  beginLeaving();
  int& level = Levels_Vorn_Kx::LevelNo;
  if (!NextGoesHome && level < INT_MAX) ++level;
  if (LoadingPanel) LoadingPanel->setActive(true);
  startLeaveSequence(NextTimeDelay());
}

void GamePlay_Vorn_Kx::Restart() {
  beginLeaving();
  if (LoadingPanel) LoadingPanel->setActive(true);
  startLeaveSequence(RestartDelayTime());
}

void GamePlay_Vorn_Kx::Home() {
  beginLeaving();
  if (LoadingPanel) LoadingPanel->setActive(true);
  startLeaveSequence(HomeDelayTime());
}

}  // namespace vorn
