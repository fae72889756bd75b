// The SDK instance the host owns, and the process-wide current one the ad objects reach.
#include "engine/adsdk/ad_sdk.h"

#include <mutex>

#include "engine/adsdk/sdk_core.h"

namespace vorn::adsdk {
namespace {

// Keeps one process-wide slot that pairs the current SDK pointer with a weak reference to its
// core, and forwards the remaining calls to the core. The slot's mutex guards both fields, so
// readers see them change together. Ad objects lock the core rather than use the SDK pointer,
// which keeps the core alive for the length of their call.
struct Current {
  std::mutex mutex;
  AdSdk* sdk = nullptr;
  std::weak_ptr<detail::Core> core;
};

Current& currentSlot() {
  static Current slot;
  return slot;
}

}  // namespace

std::shared_ptr<detail::Core> detail::currentCore() {
  Current& slot = currentSlot();
  std::lock_guard lock(slot.mutex);
  return slot.core.lock();
}

AdSdk::AdSdk(const AdSdkSettings& settings) : core_(std::make_shared<detail::Core>(settings)) {}

AdSdk::~AdSdk() {
  {
    // This scope releases the slot's mutex before shutdown, which joins the worker: a callback
    // calling current() there would otherwise wait for this thread while this thread waits for it.
    Current& slot = currentSlot();
    std::lock_guard lock(slot.mutex);
    // Another SDK may have been made current since, and its entry must survive.
    if (slot.sdk == this) {
      slot.sdk = nullptr;
      slot.core.reset();
    }
  }
  core_->shutdown();
}

AdSdk* AdSdk::current() {
  Current& slot = currentSlot();
  std::lock_guard lock(slot.mutex);
  return slot.sdk;
}

void AdSdk::setCurrent(AdSdk* sdk) {
  Current& slot = currentSlot();
  std::lock_guard lock(slot.mutex);
  slot.sdk = sdk;
  slot.core = sdk ? sdk->core_ : nullptr;
}

const AdSdkSettings& AdSdk::settings() const {
  return core_->settings();
}
void AdSdk::advance(double seconds) {
  core_->advance(seconds);
}
double AdSdk::now() const {
  return core_->now();
}
std::thread::id AdSdk::workerThreadId() const {
  return core_->workerId();
}

std::optional<ShownAd> AdSdk::shownAd() const {
  return core_->shownAd();
}
bool AdSdk::fullScreenAdShowing() const {
  return shownAd().has_value();
}
bool AdSdk::closeShownAd() {
  return core_->closeShownAd();
}
bool AdSdk::earnShownAd() {
  return core_->earnShownAd();
}

std::vector<BannerState> AdSdk::banners() const {
  return core_->banners();
}

std::optional<BannerState> AdSdk::bannerAt(AdPosition position) const {
  std::optional<BannerState> latest;
  for (auto& banner : core_->banners()) {
    // The list is in creation order, so the last match wins: with banners 1 and 3 both at Top, 3
    // is returned.
    if (banner.position == position) latest = std::move(banner);
  }
  return latest;
}

size_t AdSdk::liveBannerCount() const {
  return core_->banners().size();
}

}  // namespace vorn::adsdk
