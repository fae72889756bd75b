// The SDK's numbering and names that clients and the automation script rely on, and the sizes
// of the screen-dependent banners.
#include <gtest/gtest.h>

#include "engine/adsdk/ad_types.h"
#include "engine/adsdk/sdk_settings.h"
#include "engine/adsdk/sdk_state.h"

namespace vorn::adsdk {
namespace {

// Pins the ad enums to their numbers and their names, then checks how banner sizes turn into
// pixels. The first two tests send each value through a lookup and back, so a changed entry fails
// in at least one direction, and they also feed in unknown input, which must give an empty result.
// The last test is a table of size, screen and expected pixels.
TEST(AdTypes, PositionsKeepTheSdkNumberingAndNames) {
  const std::pair<int, const char*> table[] = {
      {0, "Top"},        {1, "Bottom"},      {2, "TopLeft"}, {3, "TopRight"},
      {4, "BottomLeft"}, {5, "BottomRight"}, {6, "Center"}};
  for (const auto& [number, name] : table) {
    SCOPED_TRACE(name);
    const auto position = adPositionFromNumber(number);
    // Stops the test here on an empty result, because the lines below dereference it.
    ASSERT_TRUE(position);
    EXPECT_EQ(static_cast<int>(*position), number);
    EXPECT_EQ(adPositionName(*position), name);
    EXPECT_EQ(adPositionFromName(name), position);
  }
  EXPECT_FALSE(adPositionFromNumber(-1));
  EXPECT_FALSE(adPositionFromNumber(7));
  // Names match by exact case: "Top" is known, "top" is not.
  EXPECT_FALSE(adPositionFromName("top"));
}

TEST(AdTypes, NamesRoundTrip) {
  ASSERT_EQ(adFormats().size(), static_cast<size_t>(adFormatCount));
  for (const AdFormatInfo& f : adFormats()) {
    EXPECT_EQ(adFormatFromName(f.name), f.format);
    // Compares addresses, so the lookup has to return the entry inside adFormats() itself, not an
    // equal copy.
    EXPECT_EQ(&adFormatInfo(f.format), &f);
  }
  EXPECT_EQ(adFormatName(AdFormat::RewardedInterstitial), "rewarded-interstitial");
  EXPECT_FALSE(adFormatFromName("banner"));
  for (auto m : {FillMode::Fill, FillMode::None, FillMode::Flaky}) {
    EXPECT_EQ(fillModeFromName(fillModeName(m)), m);
  }
  EXPECT_FALSE(fillModeFromName("sometimes"));
  EXPECT_EQ(bannerStatusName(BannerStatus::Hidden), "hidden");
}

// Smart banners take the screen's width and a height that depends on the screen's: 50 at 640 high,
// 32 at 360, 90 at 1280. A full-width adaptive banner 1280 wide is 90 high on a 720 screen but 50
// on a 300 one.
TEST(AdTypes, ScreenDependentSizesResolveToTheScreen) {
  struct Case {
    AdSize size;
    int screenWidth, screenHeight;
    int width, height;
  } const table[] = {
      {AdSize::banner(), 1280, 720, 320, 50},
      {AdSize::mediumRectangle(), 400, 800, 300, 250},
      {AdSize::smartBanner(), 360, 640, 360, 50},
      {AdSize::smartBanner(), 640, 360, 640, 32},
      {AdSize::smartBanner(), 800, 1280, 800, 90},
      {AdSize::anchoredAdaptive(AdSize::fullWidth), 360, 640, 360, 50},
      {AdSize::anchoredAdaptive(AdSize::fullWidth), 1280, 720, 1280, 90},
      {AdSize::anchoredAdaptive(AdSize::fullWidth), 1280, 300, 1280, 50},
      {AdSize::anchoredAdaptive(480), 1280, 720, 480, 60},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height << " on "
                                    << c.screenWidth << "x" << c.screenHeight);
    const AdSize r = c.size.resolved(c.screenWidth, c.screenHeight);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    // A resolved size is plain pixels, whatever kind it came from.
    EXPECT_EQ(r.kind, AdSize::Kind::Fixed);
  }
}

}  // namespace
}  // namespace vorn::adsdk
