// Banner view: a small ad at one of seven screen positions, displayed as soon as its load fills.
#pragma once

#include <memory>
#include <string>

#include "engine/adsdk/ad_types.h"
#include "engine/adsdk/event.h"

namespace vorn::adsdk {

namespace detail {
class Core;
struct BannerEvents;
}  // namespace detail

class BannerView {
 public:
  // Registers the view with AdSdk::current() (it counts as live from here). With no current SDK,
  // or a position outside the seven, the view does nothing.
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  // Dropping the handle does not remove the view, as with a native view that was never
  // destroyed: it stays on screen and in liveBannerCount() until destroy().
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // After the latency the view is on screen at its position (unless hidden), with no further call.
  void loadAd(const AdRequest& request);
  void hide();
  void show();
  // Removes the view; every later call does nothing.
  void destroy();

  int id() const { return id_; }  // as in BannerState; 0 when the view does nothing
  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  Event<>& loaded();
  Event<AdError>& failedToLoad();

 private:
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  int id_ = 0;
  std::shared_ptr<detail::BannerEvents> events_;
  std::weak_ptr<detail::Core> core_;
};

}  // namespace vorn::adsdk
