// AdsManager: the game's single ad service around the ad SDK. The first service object created
// survives scene loads and is reached through AdsManager::instance; later copies remove
// themselves. Every SDK answer arrives on the SDK's worker thread and is posted to the frame
// loop, so the game only ever sees ad events on its own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/adsdk/adsdk.h"
#include "engine/base/handle.h"
#include "engine/base/main_thread_queue.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace vorn {

class AdsManager : public Component {
 public:
  using Banner = std::shared_ptr<adsdk::BannerView>;

  static Handle<AdsManager> instance;
  // The liveness handle and the run's show count back as at start (the registry's reset).
  static void resetUnlistedClassWide() {
    instance.reset();
    rewardedShows_ = 0;
  }
  // The reward dispatch run by userEarnedRewardCallback (the garage and level rewards fill it),
  // told which show the reward was earned on.
  static std::function<void(uint64_t show)> rewardDispatch;

  // Seconds of game time from a failed rewarded-interstitial load to the next try: the first
  // wait, doubled after each further failure up to the longest.
  static constexpr double kRewardedRetryFirst = 5, kRewardedRetryLongest = 60;

  Banner bannerViewTop, bannerViewBottom, bannerViewTopLeft, bannerViewTopRight,
      bannerViewBottomLeft, bannerViewBottomRight, bannerViewCenter;
  std::shared_ptr<adsdk::InterstitialAd> interstitialAD;
  std::shared_ptr<adsdk::RewardedInterstitialAd> rewardedInterstitialAD;
  std::shared_ptr<adsdk::RewardedAd> videoAD;

  // Scene settings.
  std::vector<std::string> admobBannerIds;
  std::string admobRewardedInterstitialID;
  std::string admobInterstitialID;
  std::string admobRewardedVideoID;
  bool ShowTestAds = false;
  int bannerInc = 0;

  void awake() override;
  void onDestroy() override;

  // Full-screen formats.
  void showAdmobInterstitial();
  void ShowAdmobRewardedInterstitial();
  // The same, for a caller that binds a reward ticket to the show: the show's number (counted
  // from 1 over the run of this service), or 0 when no ad was there to show.
  uint64_t showRewardedInterstitial();
  bool checkIfAdmobRewardedInterstitialIsLoaded();
  void ShowAdmobRewardedVideoAd();
  bool CheckIfAdmobRewardedVideoIsReady();

  // The banner family: standard, medium rectangle, smart and anchored adaptive at each position.
  void showAdMobBannerTop();
  void showAdMobBannerBottom();
  void showAdMobBannerTopLeft();
  void showAdMobBannerTopRight();
  void showAdMobBannerBottomLeft();
  void showAdMobBannerBottomRight();
  void showAdMobBannerCenter();
  void showAdMobRectangleBannerTop();
  void showAdMobRectangleBannerBottom();
  void showAdMobRectangleBannerTopLeft();
  void showAdMobRectangleBannerTopRight();
  void showAdMobRectangleBannerBottomLeft();
  void showAdMobRectangleBannerBottomRight();
  void showAdMobRectangleBannerCenter();
  void showAdMobSmartBannerTop();
  void showAdMobSmartBannerBottom();
  void showAdMobSmartBannerTopLeft();
  void showAdMobSmartBannerTopRight();
  void showAdMobSmartBannerBottomLeft();
  void showAdMobSmartBannerBottomRight();
  void showAdMobSmartBannerCenter();
  void showAdmobAdpativeBannerTop();
  void showAdmobAdpativeBannerBottom();
  void showAdmobAdpativeBannerCenter();
  void showAdmobAdpativeBannerTopLeft();
  void showAdmobAdpativeBannerTopRight();
  void showAdmobAdpativeBannerBottomLeft();
  void showAdmobAdpativeBannerBottomRight();
  void hideAdmobTopBanner();
  void hideAdmobBottomBanner();
  void hideAdmobTopLeftBanner();
  void hideAdmobTopRightBanner();
  void hideAdmobBottomLeftBanner();
  void hideAdmobBottomRightBanner();
  void hideAdmobCenterBanner();
  void hideAllAdmobBanners();

  // Internal operations (public so that tests and buttons can reach them).
  void checkForAdIds();
  void onInitializationComp();
  void showAdmobBanner(Banner* view, adsdk::AdSize size, adsdk::AdPosition position);
  void hideAdMobBanner(const Banner& view);
  void loadAdMobInterstital();
  void loadAdmobRewardedInterstitial();
  void LoadVideoAD();
  void adLoadCallback(std::shared_ptr<adsdk::RewardedInterstitialAd> ad,
                      std::optional<adsdk::AdError> error);
  void InterstitialAD_OnAdClosed();
  void VideoAD_OnAdClosed();
  void VideoAD_OnAdRewarded();
  void RewardedInterstitialAD_OnAdFailedToPresentFullScreenContent();
  void RewardedInterstitialAD_OnAdDidDismissFullScreenContent();
  void RewardedInterstitialAD_OnPaidEvent();
  void userEarnedRewardCallback(const adsdk::Reward& reward, uint64_t show);

  // Rewards that reached the frame loop (at most one per shown ad).
  int rewardsReceived() const { return rewardsReceived_; }
  // Rewarded-interstitial loads asked of the SDK so far.
  int rewardedInterstitialLoadsStarted() const { return rewardedLoads_; }

 private:
  // Hands an SDK answer (on the SDK's worker) to the frame thread, where it runs at the next
  // frame if the service still exists. Copied into SDK callbacks instead of `this`, so a worker
  // never touches a service that is gone.
  struct Poster {
    MainThreadQueue* queue = nullptr;
    Handle<AdsManager> self;
    void operator()(std::function<void(AdsManager&)> fn) const;
  };
  Poster poster() { return {queue_, handleAs<AdsManager>()}; }
  Banner* bannerField(adsdk::AdPosition position);
  void replaceBanner(Banner& field, adsdk::AdSize size, adsdk::AdPosition position);
  std::string fullScreenId(std::string_view testId, const std::string& configured) const;
  void retryRewardedInterstitialLater();

  MainThreadQueue* queue_ = nullptr;
  int rewardsReceived_ = 0;
  // Counted over the whole run, not per service object: a ticket bound to a show never meets
  // another show of the same number.
  inline static uint64_t rewardedShows_ = 0;
  int rewardedLoads_ = 0;
  int rewardedLoadsInFlight_ = 0;
  double rewardedRetryDelay_ = 0;  // 0 until a load fails; back to 0 once one succeeds
  int rewardedRetryTurn_ = 0;      // a scheduled retry runs only if no later one replaced it
};

void registerAdsTypes(TypeRegistry& registry);

}  // namespace vorn
