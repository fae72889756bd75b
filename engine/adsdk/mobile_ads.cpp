// Initialisation through the current SDK.
#include "engine/adsdk/mobile_ads.h"

#include "engine/adsdk/sdk_core.h"
#include "engine/base/log.h"

namespace vorn::adsdk {

// Passes the completion callback to the current SDK's core, or logs a warning and drops it when
// there is none.
void MobileAds::initialize(std::function<void(InitializationStatus)> onComplete) {
  const auto core = detail::currentCore();
  if (!core) {
    Log::warning("adsdk: initialize without a current SDK; it will never complete");
    return;
  }
  core->initialize(std::move(onComplete));
}

}  // namespace vorn::adsdk
