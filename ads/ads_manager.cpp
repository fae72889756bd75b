/*
 * Starts the ad SDK once for the surviving service, then requests the full-screen ads and turns
 * SDK answers into method calls on the frame thread. Each SDK callback captures a Poster, which
 * queues a small function that runs only if the service still exists. A rewarded interstitial
 * passes from load through adLoadCallback to show, and its reward leaves through rewardDispatch
 * with the number of the show that earned it. Failed loads of that format are retried with growing
 * waits, while dismissal or a failed presentation requests a fresh ad.
 */
#include "ads/ads_manager.h"

#include <algorithm>

#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"

namespace vorn {

using adsdk::AdPosition;
using adsdk::AdSize;

Handle<AdsManager> AdsManager::instance;
std::function<void(uint64_t)> AdsManager::rewardDispatch;

void AdsManager::Poster::operator()(std::function<void(AdsManager&)> fn) const {
  // Without a runtime awake leaves queue_ null, and every SDK answer is then dropped here.
  if (!queue) return;
  queue->post([self = self, fn = std::move(fn)] {
    // The handle is resolved when the queued function runs, not when it is posted, so a service
    // destroyed in between is simply skipped.
    if (AdsManager* m = self.get()) fn(*m);
  });
}

void AdsManager::awake() {
  // A second copy leaves before it reads ids or initializes the SDK, so it never requests ads of
  // its own.
  if (instance && instance.get() != this) {
    object().destroy();
    return;
  }
  instance = handleAs<AdsManager>();
  checkForAdIds();
  Runtime* rt = Runtime::current();
  if (rt) {
    // Must be set before poster() is called below, because the Poster copies this pointer and
    // would otherwise keep null.
    queue_ = &rt->queue();
    rt->markSurviveLoads(object());
  }
  adsdk::MobileAds::initialize([post = poster()](adsdk::InitializationStatus) {
    post([](AdsManager& m) { m.onInitializationComp(); });
  });
}

void AdsManager::onDestroy() {
  // The views belong to this service alone; none outlives it.
  for (AdPosition p :
       {AdPosition::Top, AdPosition::Bottom, AdPosition::TopLeft, AdPosition::TopRight,
        AdPosition::BottomLeft, AdPosition::BottomRight, AdPosition::Center}) {
    Banner* b = bannerField(p);
    if (*b) (*b)->destroy();
    b->reset();
  }
}

void AdsManager::checkForAdIds() {
  // Only the first banner entry is filled in. An empty list stays empty, and showAdmobBanner
  // itself falls back to the test unit for that and for later empty entries.
  if (!admobBannerIds.empty() && admobBannerIds[0].empty())
    admobBannerIds[0] = std::string(adsdk::testBannerAdUnitId);
  if (admobInterstitialID.empty()) admobInterstitialID = adsdk::testInterstitialAdUnitId;
  if (admobRewardedInterstitialID.empty())
    admobRewardedInterstitialID = adsdk::testRewardedInterstitialAdUnitId;
  if (admobRewardedVideoID.empty()) admobRewardedVideoID = adsdk::testRewardedAdUnitId;
}

void AdsManager::onInitializationComp() {
  // Scheduled in this order; the delays make them run interstitial, rewarded interstitial, video.
  invoke([this] { LoadVideoAD(); }, 5.0);
  invoke([this] { loadAdMobInterstital(); }, 2.0);
  invoke([this] { loadAdmobRewardedInterstitial(); }, 3.0);
}

// Evaluated at each load, so a change to ShowTestAds affects the next ad requested and not one
// already loaded.
std::string AdsManager::fullScreenId(std::string_view testId, const std::string& configured) const {
  return ShowTestAds ? std::string(testId) : configured;
}

// Interstitial.

void AdsManager::loadAdMobInterstital() {
  adsdk::AdRequest request;
  interstitialAD = std::make_shared<adsdk::InterstitialAd>(
      fullScreenId(adsdk::testInterstitialAdUnitId, admobInterstitialID));
  interstitialAD->loadAd(request);
  interstitialAD->closed().subscribe(
      [post = poster()] { post([](AdsManager& m) { m.InterstitialAD_OnAdClosed(); }); });
}

// The replacement is requested as soon as the ad closes, so the next showAdmobInterstitial is
// likely to find one loaded.
void AdsManager::InterstitialAD_OnAdClosed() {
  loadAdMobInterstital();
}

// If nothing is loaded, the call only starts a load. No ad appears when that load finishes; the
// caller has to ask again.
void AdsManager::showAdmobInterstitial() {
  if (interstitialAD && interstitialAD->isLoaded())
    interstitialAD->show();
  else
    loadAdMobInterstital();
}

// Rewarded interstitial.

void AdsManager::loadAdmobRewardedInterstitial() {
  // Raised before the SDK call and lowered in adLoadCallback. Retries and showRewardedInterstitial
  // read it to avoid asking for a second ad while one is on its way.
  ++rewardedLoadsInFlight_;
  ++rewardedLoads_;
  adsdk::AdRequest request;
  adsdk::RewardedInterstitialAd::load(
      fullScreenId(adsdk::testRewardedInterstitialAdUnitId, admobRewardedInterstitialID), request,
      [post = poster()](std::shared_ptr<adsdk::RewardedInterstitialAd> ad,
                        std::optional<adsdk::AdError> error) {
        post([ad, error](AdsManager& m) { m.adLoadCallback(ad, error); });
      });
}

void AdsManager::adLoadCallback(std::shared_ptr<adsdk::RewardedInterstitialAd> ad,
                                std::optional<adsdk::AdError> error) {
  // Clamped at zero because adLoadCallback is public and may be called without a matching load; a
  // negative count would block later retries.
  rewardedLoadsInFlight_ = std::max(0, rewardedLoadsInFlight_ - 1);
  // An answer with neither error nor ad counts as a failure too. Any ad already held stays in
  // place.
  if (error || !ad) {
    retryRewardedInterstitialLater();
    return;
  }
  rewardedRetryDelay_ = 0;
  ++rewardedRetryTurn_;  // a retry still waiting has nothing left to do
  rewardedInterstitialAD = ad;
  ad->paid().subscribe([post = poster()](const adsdk::AdValue&) {
    post([](AdsManager& m) { m.RewardedInterstitialAD_OnPaidEvent(); });
  });
  ad->dismissed().subscribe([post = poster()] {
    post([](AdsManager& m) { m.RewardedInterstitialAD_OnAdDidDismissFullScreenContent(); });
  });
  ad->failedToPresent().subscribe([post = poster()](const adsdk::AdError&) {
    post([](AdsManager& m) { m.RewardedInterstitialAD_OnAdFailedToPresentFullScreenContent(); });
  });
}

// Without this every coin pack, unlock and double-reward button would stay dead for the rest of
// the run after one failed load. The wait is in game time, like the first loads.
void AdsManager::retryRewardedInterstitialLater() {
  // The waits run 5, 10, 20, 40 and then 60 seconds, since doubling 40 gives 80 and is capped. A
  // successful load sets the delay back to 0, so the next failure starts at 5 again.
  rewardedRetryDelay_ = rewardedRetryDelay_ <= 0
                            ? kRewardedRetryFirst
                            : std::min(rewardedRetryDelay_ * 2, kRewardedRetryLongest);
  // Each retry remembers its own turn. If a second failure raises the counter from 1 to 2, the
  // retry holding 1 finds a mismatch and does nothing.
  const int turn = ++rewardedRetryTurn_;
  invoke(
      [this, turn] {
        if (turn == rewardedRetryTurn_ && rewardedLoadsInFlight_ == 0)
          loadAdmobRewardedInterstitial();
      },
      rewardedRetryDelay_);
}

void AdsManager::RewardedInterstitialAD_OnPaidEvent() {}

void AdsManager::RewardedInterstitialAD_OnAdDidDismissFullScreenContent() {
  loadAdmobRewardedInterstitial();
}

void AdsManager::RewardedInterstitialAD_OnAdFailedToPresentFullScreenContent() {
  loadAdmobRewardedInterstitial();
}

void AdsManager::ShowAdmobRewardedInterstitial() {
  showRewardedInterstitial();
}

uint64_t AdsManager::showRewardedInterstitial() {
  if (!rewardedInterstitialAD) {
    // Nothing to show: ask for one now rather than wait for a retry, unless one is on its way.
    if (rewardedLoadsInFlight_ == 0) loadAdmobRewardedInterstitial();
    return 0;
  }
  // Incremented before use, so the first show is 1 and 0 stays free to mean that nothing was
  // shown.
  const uint64_t show = ++rewardedShows_;
  // One grant per shown ad, however often the SDK repeats its reward callback.
  auto granted = std::make_shared<bool>(false);
  rewardedInterstitialAD->show([post = poster(), granted, show](const adsdk::Reward& reward) {
    post([granted, reward, show](AdsManager& m) {
      // The flag is shared by all callbacks of this show but is read and written only on the frame
      // thread, so it needs no lock.
      if (*granted) return;
      *granted = true;
      m.userEarnedRewardCallback(reward, show);
    });
  });
  return show;
}

bool AdsManager::checkIfAdmobRewardedInterstitialIsLoaded() {
  return rewardedInterstitialAD != nullptr;
}

// The reward's own type and amount are ignored: what is granted depends on the ticket that matches
// the show number. The reward is counted even when no dispatch is installed.
void AdsManager::userEarnedRewardCallback(const adsdk::Reward&, uint64_t show) {
  ++rewardsReceived_;
  if (rewardDispatch) rewardDispatch(show);
}

// Rewarded (video) ad: prepared, never granted.

void AdsManager::LoadVideoAD() {
  std::string id = fullScreenId(adsdk::testRewardedAdUnitId, admobRewardedVideoID);
  if (!videoAD) {
    videoAD = std::make_shared<adsdk::RewardedAd>(id);
    return;
  }
  if (videoAD->isLoaded()) return;
  videoAD = std::make_shared<adsdk::RewardedAd>(id);
  videoAD->earnedReward().subscribe([post = poster()](const adsdk::Reward&) {
    post([](AdsManager& m) { m.VideoAD_OnAdRewarded(); });
  });
  videoAD->closed().subscribe(
      [post = poster()] { post([](AdsManager& m) { m.VideoAD_OnAdClosed(); }); });
  videoAD->loadAd(adsdk::AdRequest{});
}

void AdsManager::VideoAD_OnAdClosed() {
  LoadVideoAD();
}
void AdsManager::VideoAD_OnAdRewarded() {}

void AdsManager::ShowAdmobRewardedVideoAd() {
  if (videoAD && videoAD->isLoaded())
    videoAD->show();
  else
    LoadVideoAD();
}

bool AdsManager::CheckIfAdmobRewardedVideoIsReady() {
  if (!videoAD) return false;
  if (videoAD->isLoaded()) return true;
  LoadVideoAD();
  return false;
}

}  // namespace vorn
