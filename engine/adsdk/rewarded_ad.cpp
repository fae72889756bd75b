// The rewarded ad handle: forwards to its SDK, holding it weakly.
#include "engine/adsdk/rewarded_ad.h"

#include "engine/adsdk/sdk_core.h"
#include "engine/base/log.h"

namespace vorn::adsdk {

// Joins a rewarded ad's state to the core current at construction, held weakly, so loading and
// showing stop having an effect once that core is gone. The events live in the state, which the
// core also reaches weakly: dropping this handle before an answer is delivered silences its
// handlers.
RewardedAd::RewardedAd(std::string adUnitId)
    : state_(std::make_shared<detail::FullScreenState>(AdFormat::Rewarded, std::move(adUnitId))),
      core_(detail::currentCore()) {
  if (core_.expired()) Log::warning("adsdk: rewarded ad created without a current SDK");
}

RewardedAd::~RewardedAd() = default;

void RewardedAd::loadAd(const AdRequest&) {
  if (const auto core = core_.lock()) core->loadFullScreen(state_);
}

bool RewardedAd::isLoaded() const {
  return state_->phase == detail::AdPhase::Loaded;
}

void RewardedAd::show() {
  // No callback is passed, so the reward is reported through earnedReward alone.
  if (const auto core = core_.lock()) core->showFullScreen(state_, {});
}

const std::string& RewardedAd::adUnitId() const {
  return state_->adUnitId;
}
Event<>& RewardedAd::loaded() {
  return state_->loaded;
}
Event<AdError>& RewardedAd::failedToLoad() {
  return state_->failedToLoad;
}
Event<Reward>& RewardedAd::earnedReward() {
  return state_->earnedReward;
}
Event<>& RewardedAd::closed() {
  return state_->closed;
}
Event<AdError>& RewardedAd::failedToShow() {
  return state_->failedToShow;
}

}  // namespace vorn::adsdk
