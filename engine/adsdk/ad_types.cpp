// Name tables of the SDK's enums and the screen-dependent banner sizes.
#include "engine/adsdk/ad_types.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace vorn::adsdk {
namespace {

// Turns formats and positions into names and back, and works out banner sizes that depend on the
// screen. Both tables are indexed by enum value, so their order must follow the enums. Lookups by
// name scan a table for an exact match and give nothing when there is none.
constexpr std::array<std::string_view, adPositionCount> positionNames = {
    "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};

constexpr std::array<AdFormatInfo, adFormatCount> formats = {{
    {AdFormat::Interstitial, "interstitial", false, false},
    {AdFormat::RewardedInterstitial, "rewarded-interstitial", true, true},
    {AdFormat::Rewarded, "rewarded", true, false},
}};

constexpr bool inEnumOrder() {
  for (size_t i = 0; i < formats.size(); ++i)
    if (static_cast<size_t>(formats[i].format) != i) return false;
  return true;
}
static_assert(inEnumOrder(),
              "the format table is indexed by AdFormat: keep it in the enum's order");

}  // namespace

// The value must be one of the enum's, because it is used directly as the table index.
const AdFormatInfo& adFormatInfo(AdFormat format) {
  const auto i = static_cast<size_t>(format);
  assert(i < formats.size() && "an AdFormat value outside the enum");
  return formats[i];
}

std::span<const AdFormatInfo> adFormats() {
  return formats;
}

std::string_view adFormatName(AdFormat format) {
  return adFormatInfo(format).name;
}

std::optional<AdFormat> adFormatFromName(std::string_view name) {
  for (const AdFormatInfo& f : formats)
    if (f.name == name) return f.format;
  return std::nullopt;
}

std::string_view adPositionName(AdPosition position) {
  const auto number = static_cast<size_t>(position);
  // A negative value becomes a huge size_t, so this single comparison catches both ends of the
  // range.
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
      // The limits are inclusive: a screen height of 400 gives 32, 401 to 720 gives 50, and 721 or
      // more gives 90.
      return {screenWidth, screenHeight <= 400 ? 32 : screenHeight <= 720 ? 50 : 90, Kind::Fixed};
    case Kind::AnchoredAdaptive: {
      // Zero, fullWidth (-1) and anything wider than the screen all become the screen width.
      const int w = (width <= 0 || width > screenWidth) ? screenWidth : width;
      // Roughly the shape of a phone banner, but never more than a sixth of a short screen.
      const int h = std::min(std::clamp(w / 8, 50, 90), std::max(32, screenHeight / 6));
      // At full width, a 360x640 screen gives 360 / 8 = 45, raised to 50, under the limit of 106,
      // so 360x50. Turned to 640x360, it gives 80, cut to 360 / 6 = 60, so 640x60.
      return {w, h, Kind::Fixed};
    }
  }
  return *this;
}

}  // namespace vorn::adsdk
