// Rewarded interstitial: loaded through a callback that hands over the ad; shown with a reward
// callback that runs only when the ad is watched to the end.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/adsdk/ad_types.h"
#include "engine/adsdk/event.h"

namespace vorn::adsdk {

namespace detail {
class Core;
struct FullScreenState;
}  // namespace detail

class RewardedInterstitialAd {
 public:
  // Exactly one of the two is set.
  using LoadCallback =
      std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error)>;

  // Starts a load on AdSdk::current(); the callback runs on the SDK's worker after the latency.
  // Without a current SDK nothing happens and the callback never runs.
  static void load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

  ~RewardedInterstitialAd();
  RewardedInterstitialAd(const RewardedInterstitialAd&) = delete;
  RewardedInterstitialAd& operator=(const RewardedInterstitialAd&) = delete;

  // Shows the ad once. A second show, or a show while another full-screen ad is on show, raises
  // failedToPresent instead. onReward runs (on the worker) when the ad is watched to the end.
  void show(std::function<void(Reward)> onReward);
  const std::string& adUnitId() const;

  Event<AdValue>& paid();  // the impression was counted
  Event<>& dismissed();
  Event<AdError>& failedToPresent();

 private:
  RewardedInterstitialAd(std::shared_ptr<detail::FullScreenState> state,
                         std::weak_ptr<detail::Core> core);

  std::shared_ptr<detail::FullScreenState> state_;
  std::weak_ptr<detail::Core> core_;
};

}  // namespace vorn::adsdk
