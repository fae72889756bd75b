// The rewarded interstitial handle: made by the SDK at request time and handed over on success.
#include "engine/adsdk/rewarded_interstitial_ad.h"

#include "engine/adsdk/sdk_core.h"
#include "engine/base/log.h"

namespace vorn::adsdk {

// Creates the ad along with its load request and gives it to the client only when the load fills;
// a failure passes a null ad and the error. Without a current SDK the callback is not called. The
// returned ad holds its core weakly, so show does nothing once the SDK is gone.
void RewardedInterstitialAd::load(const std::string& adUnitId, const AdRequest&,
                                  LoadCallback callback) {
  const auto core = detail::currentCore();
  if (!core) {
    Log::warning("adsdk: rewarded interstitial load without a current SDK");
    return;
  }
  auto state = std::make_shared<detail::FullScreenState>(AdFormat::RewardedInterstitial, adUnitId);
  std::shared_ptr<RewardedInterstitialAd> ad(new RewardedInterstitialAd(state, core));
  // The closure must own the ad: the core tracks the state weakly, so otherwise both would die on
  // return and the load would go unanswered. After the callback, the client's copy keeps the ad
  // alive.
  core->loadFullScreen(state, [ad, callback = std::move(callback)](std::optional<AdError> error) {
    if (!callback) return;
    if (error) {
      callback(nullptr, std::move(error));
    } else {
      callback(ad, std::nullopt);
    }
  });
}

RewardedInterstitialAd::RewardedInterstitialAd(std::shared_ptr<detail::FullScreenState> state,
                                               std::weak_ptr<detail::Core> core)
    : state_(std::move(state)), core_(std::move(core)) {}

RewardedInterstitialAd::~RewardedInterstitialAd() = default;

void RewardedInterstitialAd::show(std::function<void(Reward)> onReward) {
  // The reward callback is kept with the on-show slot and runs after the earnedReward handlers.
  if (const auto core = core_.lock()) core->showFullScreen(state_, std::move(onReward));
}

const std::string& RewardedInterstitialAd::adUnitId() const {
  return state_->adUnitId;
}
Event<AdValue>& RewardedInterstitialAd::paid() {
  return state_->paid;
}
Event<>& RewardedInterstitialAd::dismissed() {
  return state_->closed;
}
Event<AdError>& RewardedInterstitialAd::failedToPresent() {
  return state_->failedToShow;
}

}  // namespace vorn::adsdk
