// What the SDK has on screen, as the renderer draws it and the automation script checks it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/adsdk/ad_types.h"

namespace vorn::adsdk {

// The full-screen ad on show (there is at most one).
struct ShownAd {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  double secondsShown = 0;
  double secondsToReward = 0;  // left to watch before the reward is earned; 0 for interstitials
  bool rewardEarned = false;
};

enum class BannerStatus {
  Idle,     // created, no request yet
  Loading,  // request in flight and not hidden
  Shown,    // filled and on screen at its position
  Hidden,   // hidden by the client (whether or not its request has been answered yet)
  Failed,   // its last request failed; nothing on screen
};

// "idle", "loading", "shown", "hidden", "failed".
std::string_view bannerStatusName(BannerStatus status);

struct BannerState {
  int id = 0;  // unique within one SDK, in creation order
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Top;
  BannerStatus state = BannerStatus::Idle;
};

}  // namespace vorn::adsdk
