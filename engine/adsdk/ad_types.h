// Value types of the simulated advertising SDK: requests, answers, sizes, positions, and the
// published test ad-unit ids that a client uses when it must never show a live ad.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorn::adsdk {

// The ad unit ids that always serve test creatives (never billed).
inline constexpr std::string_view testBannerAdUnitId = "test/banner";
inline constexpr std::string_view testInterstitialAdUnitId = "test/interstitial";
inline constexpr std::string_view testRewardedAdUnitId = "test/rewarded";
inline constexpr std::string_view testRewardedInterstitialAdUnitId = "test/rewarded-interstitial";

// Targeting would go here; the game only ever sends the default request.
struct AdRequest {};

struct AdError {
  int code = 0;
  std::string message;
  friend bool operator==(const AdError&, const AdError&) = default;
};

// Values of AdError::code.
struct AdErrorCode {
  static constexpr int internalError = 0;
  static constexpr int networkError = 2;
  static constexpr int noFill = 3;
  static constexpr int adAlreadyUsed = 4;  // a full-screen ad is shown at most once
  static constexpr int adNotReady = 5;
  static constexpr int anotherAdShowing = 6;
  static constexpr int presentationFailed = 7;
};

struct Reward {
  std::string type;
  double amount = 0;
  friend bool operator==(const Reward&, const Reward&) = default;
};

// Revenue reported for one impression, in millionths of the currency unit.
struct AdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode;
  friend bool operator==(const AdValue&, const AdValue&) = default;
};

struct InitializationStatus {
  bool ready = false;
  std::string description;
};

enum class AdFormat { Interstitial, RewardedInterstitial, Rewarded };
inline constexpr int adFormatCount = 3;

// What each full-screen format is: its name ("interstitial", "rewarded-interstitial", "rewarded":
// the words the automation script uses), whether watching it earns a reward, and whether a show
// that cannot be made is reported to the client (the others ignore such a show).
struct AdFormatInfo {
  AdFormat format;
  std::string_view name;
  bool rewarded;
  bool reportsRefusedShow;
};
const AdFormatInfo& adFormatInfo(AdFormat format);
// Every format, in the enum's order.
std::span<const AdFormatInfo> adFormats();

std::string_view adFormatName(AdFormat format);
std::optional<AdFormat> adFormatFromName(std::string_view name);

// The SDK's numbering; clients switch on these numbers, so they must not change.
enum class AdPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};
inline constexpr int adPositionCount = 7;

// "Top", "Bottom", "TopLeft", ... ; an unknown name or a number outside 0-6 gives nothing.
std::string_view adPositionName(AdPosition position);
std::optional<AdPosition> adPositionFromName(std::string_view name);
std::optional<AdPosition> adPositionFromNumber(int number);

struct AdSize {
  enum class Kind { Fixed, Smart, AnchoredAdaptive };

  // Passed as the width of an adaptive banner: as wide as the screen.
  static constexpr int fullWidth = -1;

  int width = 320;
  int height = 50;
  Kind kind = Kind::Fixed;

  static constexpr AdSize banner() { return {320, 50, Kind::Fixed}; }
  static constexpr AdSize mediumRectangle() { return {300, 250, Kind::Fixed}; }
  // Full width; its height follows the screen height (32, 50 or 90).
  static constexpr AdSize smartBanner() { return {fullWidth, 0, Kind::Smart}; }
  // Anchored adaptive banner for the current orientation; its height follows the width.
  static constexpr AdSize anchoredAdaptive(int width) { return {width, 0, Kind::AnchoredAdaptive}; }

  // The concrete size on a screen of the given size (layout units), always Kind::Fixed. Sizes
  // that depend on the screen are worked out at draw time, so a rotation re-lays them out.
  AdSize resolved(int screenWidth, int screenHeight) const;

  friend bool operator==(const AdSize&, const AdSize&) = default;
};

}  // namespace vorn::adsdk
