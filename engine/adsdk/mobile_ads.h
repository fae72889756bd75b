// Start-up of the current SDK.
#pragma once

#include <functional>

#include "engine/adsdk/ad_types.h"

namespace vorn::adsdk {

class MobileAds {
 public:
  // Starts the current SDK once; onComplete runs on the SDK's worker after the latency. A later
  // call is answered when the first completes (or on the next advance, if it already has).
  static void initialize(std::function<void(InitializationStatus)> onComplete);
};

}  // namespace vorn::adsdk
