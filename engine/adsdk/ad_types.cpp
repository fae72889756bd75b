// Name tables of the SDK's enums and the screen-dependent banner sizes.
#include "engine/adsdk/ad_types.h"

#include <algorithm>
#include <array>

namespace vorn::adsdk {
namespace {

constexpr std::array<std::string_view, adPositionCount> positionNames = {
    "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};

constexpr std::array<std::string_view, 3> formatNames = {"interstitial", "rewarded-interstitial",
                                                         "rewarded"};

}  // namespace

std::string_view adFormatName(AdFormat format) {
  return formatNames[static_cast<size_t>(format)];
}

std::optional<AdFormat> adFormatFromName(std::string_view name) {
  for (size_t i = 0; i < formatNames.size(); ++i) {
    if (formatNames[i] == name) return static_cast<AdFormat>(i);
  }
  return std::nullopt;
}

std::string_view adPositionName(AdPosition position) {
  const auto number = static_cast<size_t>(position);
  return number < positionNames.size() ? positionNames[number] : std::string_view("?");
}

std::optional<AdPosition> adPositionFromName(std::string_view name) {
  for (size_t i = 0; i < positionNames.size(); ++i) {
    if (positionNames[i] == name) return static_cast<AdPosition>(i);
  }
  return std::nullopt;
}

std::optional<AdPosition> adPositionFromNumber(int number) {
  if (number < 0 || number >= adPositionCount) return std::nullopt;
  return static_cast<AdPosition>(number);
}

AdSize AdSize::resolved(int screenWidth, int screenHeight) const {
  switch (kind) {
    case Kind::Fixed:
      return *this;
    case Kind::Smart:
      return {screenWidth, screenHeight <= 400 ? 32 : screenHeight <= 720 ? 50 : 90, Kind::Fixed};
    case Kind::AnchoredAdaptive: {
      const int w = (width <= 0 || width > screenWidth) ? screenWidth : width;
      // Roughly the shape of a phone banner, but never more than a sixth of a short screen.
      const int h = std::min(std::clamp(w / 8, 50, 90), std::max(32, screenHeight / 6));
      return {w, h, Kind::Fixed};
    }
  }
  return *this;
}

}  // namespace vorn::adsdk
