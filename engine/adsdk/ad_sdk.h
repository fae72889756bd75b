// One simulated advertising SDK: its worker thread, settings, clock, the full-screen ad on show
// and the live banners. The host creates it, makes it current, and advances its clock each frame.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/adsdk/ad_types.h"
#include "engine/adsdk/sdk_settings.h"
#include "engine/adsdk/sdk_state.h"

namespace vorn::adsdk {

namespace detail {
class Core;
}

class AdSdk {
 public:
  explicit AdSdk(const AdSdkSettings& settings = {});
  // Joins the worker; pending answers are dropped and ad objects still held go inert. Clears
  // current() when this is it. Never destroy the SDK from inside one of its own callbacks.
  ~AdSdk();
  AdSdk(const AdSdk&) = delete;
  AdSdk& operator=(const AdSdk&) = delete;

  // The SDK that ad objects created from now on belong to (nullptr: none; they do nothing).
  static AdSdk* current();
  static void setCurrent(AdSdk* sdk);

  const AdSdkSettings& settings() const;

  // Moves the SDK clock on (the frame loop passes unscaled frame time). Every request that has
  // come due is answered: its state change is made here, then its callbacks run on the worker,
  // and this returns only when they all have. Nothing is ever delivered outside advance(), so
  // work started by a callback or by show/close is delivered on the next call (advance(0) works).
  void advance(double seconds);
  double now() const;
  std::thread::id workerThreadId() const;

  std::optional<ShownAd> shownAd() const;
  bool fullScreenAdShowing() const;
  // Closes the ad on show; a rewarded format counts as earned only if already watched to the end.
  // False when nothing is on show.
  bool closeShownAd();
  // Watches the ad on show to its end (earning the reward of a rewarded format), then closes it.
  bool earnShownAd();

  // Live (not destroyed) banners, in creation order.
  std::vector<BannerState> banners() const;
  // The most recently created live banner at that position.
  std::optional<BannerState> bannerAt(AdPosition position) const;
  size_t liveBannerCount() const;

 private:
  std::shared_ptr<detail::Core> core_;
};

}  // namespace vorn::adsdk
