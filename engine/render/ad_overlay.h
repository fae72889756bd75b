// Where the simulated ads stand on the window: banners at their seven positions in their
// resolved sizes, and the full-screen ad's cover with its close button. Shared by drawing and
// pointer handling; the ad layer sits above every canvas.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/adsdk/ad_sdk.h"
#include "engine/base/math.h"
#include "engine/render/ui_layout.h"

namespace vorn::render {

// Fill colours, fixed so that a screenshot can find the ad.
inline constexpr Color kBannerColor{0.95f, 0.78f, 0.10f, 1};
inline constexpr Color kBannerTextColor{0.10f, 0.10f, 0.10f, 1};
inline constexpr Color kFullScreenAdColor{0.08f, 0.10f, 0.16f, 1};
inline constexpr Color kCloseButtonColor{0.85f, 0.85f, 0.85f, 1};

struct BannerBox {
  int id = 0;
  UiRect rect;       // window pixels
  std::string text;  // "Test Ad 320x50"
};

struct FullScreenAdBox {
  UiRect cover, closeButton;
  std::string title;      // "Test Ad: rewarded"
  std::string countdown;  // "Reward in 4 s", "Reward earned", "Shown 2 s"
};

struct AdOverlay {
  std::vector<BannerBox> banners;
  std::optional<FullScreenAdBox> fullScreen;
  float pixelsPerUnit = 1;

  // True when a press at p is taken by the ad layer (any banner, or anywhere under a full-screen
  // ad).
  bool catches(Vec2 p) const;
  bool onCloseButton(Vec2 p) const { return fullScreen && fullScreen->closeButton.contains(p); }
};

// `pixelsPerUnit` converts the SDK's layout units (window points) to drawable pixels.
AdOverlay layoutAds(const adsdk::AdSdk* sdk, float widthPx, float heightPx, float pixelsPerUnit);

}  // namespace vorn::render
