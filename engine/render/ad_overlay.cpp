/*
 * Turns the ad SDK's current state into rectangles and labels in window pixels, with y growing
 * upwards from the bottom edge. layoutAds builds a fresh AdOverlay from the shown banners and the
 * full-screen ad, if there is one, and keeps nothing between calls. Presses are then tested
 * against the same boxes that were laid out.
 */
#include "engine/render/ad_overlay.h"

#include <algorithm>
#include <cmath>

namespace vorn::render {

bool AdOverlay::catches(Vec2 p) const {
  if (fullScreen) return true;
  return std::any_of(banners.begin(), banners.end(),
                     [&](const BannerBox& b) { return b.rect.contains(p); });
}

AdOverlay layoutAds(const adsdk::AdSdk* sdk, float widthPx, float heightPx, float pixelsPerUnit) {
  using adsdk::AdPosition;
  AdOverlay out;
  // A zero or negative scale becomes 1, since the window size is divided by it below.
  out.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  if (!sdk) return out;
  const float k = out.pixelsPerUnit;
  // The SDK resolves sizes in layout units, so the window is divided by k here and the resolved
  // size multiplied back: at k = 2 a 320x50 banner covers 640x100 pixels.
  const int unitsW = static_cast<int>(std::lround(widthPx / k));
  const int unitsH = static_cast<int>(std::lround(heightPx / k));
  for (const adsdk::BannerState& b : sdk->banners()) {
    if (b.state != adsdk::BannerStatus::Shown) continue;
    adsdk::AdSize s = b.size.resolved(unitsW, unitsH);
    float w = static_cast<float>(s.width) * k, h = static_cast<float>(s.height) * k;
    float left = 0, centreX = (widthPx - w) * 0.5f, right = widthPx - w;
    float bottom = 0, centreY = (heightPx - h) * 0.5f, top = heightPx - h;
    UiRect r{centreX, top, w, h};
    switch (b.position) {
      case AdPosition::Top:
        r = {centreX, top, w, h};
        break;
      case AdPosition::Bottom:
        r = {centreX, bottom, w, h};
        break;
      case AdPosition::TopLeft:
        r = {left, top, w, h};
        break;
      case AdPosition::TopRight:
        r = {right, top, w, h};
        break;
      case AdPosition::BottomLeft:
        r = {left, bottom, w, h};
        break;
      case AdPosition::BottomRight:
        r = {right, bottom, w, h};
        break;
      case AdPosition::Center:
        r = {centreX, centreY, w, h};
        break;
    }
    out.banners.push_back(
        {b.id, r, "Test Ad " + std::to_string(s.width) + "x" + std::to_string(s.height)});
  }
  if (auto shown = sdk->shownAd()) {
    FullScreenAdBox f;
    f.cover = {0, 0, widthPx, heightPx};
    float side = 56 * k, margin = 16 * k;
    // At k = 1 in an 800x600 window the button's lower left corner is (728, 528).
    f.closeButton = {widthPx - side - margin, heightPx - side - margin, side, side};
    f.title = "Test Ad: " + std::string(adsdk::adFormatName(shown->format));
    bool rewarded = adsdk::adFormatInfo(shown->format).rewarded;
    if (rewarded && shown->rewardEarned) {
      f.countdown = "Reward earned";
    } else if (rewarded) {
      // Rounded up, so 3.2 seconds left reads as 4.
      f.countdown =
          "Reward in " + std::to_string(static_cast<int>(std::ceil(shown->secondsToReward))) + " s";
    } else {
      f.countdown = "Shown " + std::to_string(static_cast<int>(shown->secondsShown)) + " s";
    }
    out.fullScreen = f;
  }
  return out;
}

}  // namespace vorn::render
