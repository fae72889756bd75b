// The interstitial handle: forwards to its SDK, holding it weakly.
#include "engine/adsdk/interstitial_ad.h"

#include "engine/adsdk/sdk_core.h"
#include "engine/base/log.h"

namespace vorn::adsdk {

// Pairs a shared ad state with a weak reference to the core that was current at construction, and
// forwards loading and showing to it. The state carries the phase and the events, so subscribing
// and isLoaded work without an SDK, while loadAd and show do nothing. An SDK made current later is
// not picked up.
InterstitialAd::InterstitialAd(std::string adUnitId)
    : state_(
          std::make_shared<detail::FullScreenState>(AdFormat::Interstitial, std::move(adUnitId))),
      core_(detail::currentCore()) {
  if (core_.expired()) Log::warning("adsdk: interstitial created without a current SDK");
}

InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::loadAd(const AdRequest&) {
  if (const auto core = core_.lock()) core->loadFullScreen(state_);
}

bool InterstitialAd::isLoaded() const {
  return state_->phase == detail::AdPhase::Loaded;
}

void InterstitialAd::show() {
  // The empty function means no reward callback.
  if (const auto core = core_.lock()) core->showFullScreen(state_, {});
}

const std::string& InterstitialAd::adUnitId() const {
  return state_->adUnitId;
}
Event<>& InterstitialAd::loaded() {
  return state_->loaded;
}
Event<AdError>& InterstitialAd::failedToLoad() {
  return state_->failedToLoad;
}
Event<>& InterstitialAd::closed() {
  return state_->closed;
}
Event<AdError>& InterstitialAd::failedToShow() {
  return state_->failedToShow;
}

}  // namespace vorn::adsdk
