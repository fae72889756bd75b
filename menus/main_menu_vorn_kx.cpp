#include "menus/main_menu_vorn_kx.h"

#include <string>

#include "ads/ads_manager.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/audio/sound_source.h"
#include "engine/base/log.h"
#include "engine/scene/runtime.h"
#include "engine/ui/widgets.h"

namespace vorn {

namespace {

void openLink(const std::string& url) {
  Runtime::current()->app().openUrl(url);
}

}  // namespace

void MainMenu_Vorn_Kx::start() {
  Runtime& rt = *Runtime::current();
  // A level left from its pause screen comes back with time and sound still stopped.
  rt.clock().setTimeScale(1);
  instance = handleAs<MainMenu_Vorn_Kx>();
  rt.setListenerVolume(1);

  PrefStore& store = prefs();
  if (store.getInt(keys::RewardCoins) == 0) {
    // Replaces, not adds: a balance found without the grant flag is not trusted to be earned.
    store.setInt(keys::TotalCash, 300);
    store.setInt(keys::RewardCoins, 1);
  }

  if (store.getInt(keys::StartButtonOnce) != 0) {
    if (StartToProfileBtn) StartToProfileBtn->setActive(false);
    if (StartToVehicleSelectionBtn) StartToVehicleSelectionBtn->setActive(true);
  } else {
    // The flag is set as soon as the profile has been offered once, saved or not.
    if (StartToProfileBtn) StartToProfileBtn->setActive(true);
    store.setInt(keys::StartButtonOnce, 1);
  }

  if (AdsManager* ads = AdsManager::instance.get()) {
    ads->showAdMobBannerTopLeft();
    ads->showAdMobBannerTopRight();
    if (ads->bannerViewBottomLeft) ads->hideAdmobBottomLeftBanner();
  }
}

void MainMenu_Vorn_Kx::update() {
  for (int i = 0; i < kCoinLabels; ++i) {
    TextLabel* label = static_cast<size_t>(i) < TotalCoins.size() ? TotalCoins[i] : nullptr;
    if (!label) {
      if (!coinLabelsWarned_)
        Log::warning("MainMenu_Vorn_Kx: TotalCoins has no label " + std::to_string(i) + " (needs " +
                     std::to_string(kCoinLabels) + ")");
      coinLabelsWarned_ = true;
      return;
    }
    label->text = std::to_string(prefs().getInt(keys::TotalCash));
  }
}

void MainMenu_Vorn_Kx::Yes() {
  // Every save was written through when it was made, so quitting here loses nothing.
  Runtime::current()->app().quit();
}

void MainMenu_Vorn_Kx::Exit() {}

void MainMenu_Vorn_Kx::Setting() {}

void MainMenu_Vorn_Kx::PlayBgMusic() {
  if (bgaudio) bgaudio->play();
}

void MainMenu_Vorn_Kx::PauseBgMusic() {
  if (bgaudio) bgaudio->pause();
}

void MainMenu_Vorn_Kx::PLayButtonMainMenu() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->showAdmobInterstitial();
}

void MainMenu_Vorn_Kx::RateUs() {
  openLink(RateUsUrl);
}
void MainMenu_Vorn_Kx::Privacy() {
  openLink(PrivacyUrl);
}
void MainMenu_Vorn_Kx::MoreGames() {
  openLink(MoreGamesUrl);
}
void MainMenu_Vorn_Kx::PromoA_Game_Add() {
  openLink(PromoAUrl);
}
void MainMenu_Vorn_Kx::PromoB_Game_Add() {
  openLink(PromoBUrl);
}
void MainMenu_Vorn_Kx::PromoC_Game_Add() {
  openLink(PromoCUrl);
}
void MainMenu_Vorn_Kx::PromoD_Game_Add() {
  openLink(PromoDUrl);
}

}  // namespace vorn
