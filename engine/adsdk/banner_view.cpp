// The banner handle: its state lives in the SDK's banner registry, keyed by id.
#include "engine/adsdk/banner_view.h"

#include "engine/adsdk/sdk_core.h"
#include "engine/base/log.h"

namespace vorn::adsdk {

// Registers a banner with the current SDK's core, then keeps its id and a weak reference through
// which later calls reach the record. The core reference is set only after the position, the
// current SDK and the returned id have all passed, so a refused banner stays inert with id 0. The
// events belong to the handle: dropping it ends the callbacks but leaves the banner registered.
BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      events_(std::make_shared<detail::BannerEvents>()) {
  if (!adPositionFromNumber(static_cast<int>(position))) {
    Log::warning("adsdk: banner position " + std::to_string(static_cast<int>(position)) +
                 " is not one of the seven; the banner is not created");
    return;
  }
  const auto core = detail::currentCore();
  if (!core) {
    Log::warning("adsdk: banner created without a current SDK");
    return;
  }
  id_ = core->createBanner(adUnitId_, size_, position_);
  if (id_ != 0) core_ = core;
}

BannerView::~BannerView() = default;

void BannerView::loadAd(const AdRequest&) {
  if (const auto core = core_.lock()) core->loadBanner(id_, events_);
}

void BannerView::hide() {
  if (const auto core = core_.lock()) core->setBannerVisible(id_, false);
}

void BannerView::show() {
  if (const auto core = core_.lock()) core->setBannerVisible(id_, true);
}

void BannerView::destroy() {
  if (const auto core = core_.lock()) core->destroyBanner(id_);
  // With the reference gone, a second destroy or a late loadAd finds no core and does nothing.
  core_.reset();
}

Event<>& BannerView::loaded() {
  return events_->loaded;
}
Event<AdError>& BannerView::failedToLoad() {
  return events_->failedToLoad;
}

}  // namespace vorn::adsdk
