// Interstitial: a full-screen ad shown at a natural break; no reward.
#pragma once

#include <memory>
#include <string>

#include "engine/adsdk/ad_types.h"
#include "engine/adsdk/event.h"

namespace vorn::adsdk {

namespace detail {
class Core;
struct FullScreenState;
}  // namespace detail

class InterstitialAd {
 public:
  // Belongs to AdSdk::current() at construction; with none (or once it is gone) it does nothing.
  explicit InterstitialAd(std::string adUnitId);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  // Answered after the latency by loaded or failedToLoad. Ignored while the ad is on show.
  void loadAd(const AdRequest& request);
  // True from a successful load until the ad is shown.
  bool isLoaded() const;
  // Shows the loaded ad; does nothing when it is not loaded or another full-screen ad is on show.
  void show();
  const std::string& adUnitId() const;

  Event<>& loaded();
  Event<AdError>& failedToLoad();
  Event<>& closed();
  Event<AdError>& failedToShow();  // presentation failed; the ad is used up

 private:
  std::shared_ptr<detail::FullScreenState> state_;
  std::weak_ptr<detail::Core> core_;
};

}  // namespace vorn::adsdk
