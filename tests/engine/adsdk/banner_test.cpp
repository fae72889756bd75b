// Banners: on screen at their position once filled, hidden and shown again, and gone only when
// destroyed, so the registry exposes a client that leaks views.
#include "engine/adsdk/sdk_fixture.h"

namespace vorn::adsdk::test {
namespace {

BannerStatus statusOf(const AdSdk& sdk, const BannerView& view) {
  for (const auto& b : sdk.banners()) {
    if (b.id == view.id()) return b.state;
  }
  ADD_FAILURE() << "banner " << view.id() << " is not live";
  return BannerStatus::Failed;
}

TEST_F(SdkTest, BannerIsDisplayedAtItsPositionOnceFilled) {
  start();
  BannerView view("unit/banner", AdSize::mediumRectangle(), AdPosition::BottomLeft);
  EXPECT_EQ(statusOf(*sdk_, view), BannerStatus::Idle);
  view.loadAd({});
  frames(latencyFrames - 1);
  EXPECT_EQ(statusOf(*sdk_, view), BannerStatus::Loading);
  frames(1);

  const auto shown = sdk_->bannerAt(AdPosition::BottomLeft);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->id, view.id());
  EXPECT_EQ(shown->adUnitId, "unit/banner");
  EXPECT_EQ(shown->size, AdSize::mediumRectangle());
  EXPECT_EQ(shown->state, BannerStatus::Shown);
  EXPECT_FALSE(sdk_->bannerAt(AdPosition::TopLeft));
}

TEST_F(SdkTest, HideAndShowWorkBeforeAndAfterTheFill) {
  start();
  BannerView view(std::string(testBannerAdUnitId), AdSize::banner(), AdPosition::TopRight);
  view.loadAd({});
  view.hide();  // hidden while in flight: filled, but kept off screen
  frames(latencyFrames);
  EXPECT_EQ(statusOf(*sdk_, view), BannerStatus::Hidden);
  view.show();
  EXPECT_EQ(statusOf(*sdk_, view), BannerStatus::Shown);
  view.hide();
  EXPECT_EQ(statusOf(*sdk_, view), BannerStatus::Hidden);
  EXPECT_EQ(sdk_->liveBannerCount(), 1u);  // hiding keeps the view
}

TEST_F(SdkTest, DestroyRemovesTheBannerAndDroppingAHandleLeaksIt) {
  start();
  auto first = std::make_unique<BannerView>("unit/1", AdSize::banner(), AdPosition::TopLeft);
  BannerView second("unit/2", AdSize::anchoredAdaptive(AdSize::fullWidth), AdPosition::TopLeft);
  first->loadAd({});
  second.loadAd({});
  frames(latencyFrames);
  EXPECT_EQ(sdk_->bannerAt(AdPosition::TopLeft)->adUnitId, "unit/2");  // the newest one

  second.destroy();
  second.loadAd({});  // a destroyed view stays gone
  second.show();
  frames(latencyFrames);
  EXPECT_EQ(sdk_->liveBannerCount(), 1u);
  EXPECT_EQ(sdk_->bannerAt(AdPosition::TopLeft)->adUnitId, "unit/1");

  first.reset();
  EXPECT_EQ(sdk_->liveBannerCount(), 1u);
  EXPECT_EQ(sdk_->banners().at(0).state, BannerStatus::Shown);
}

TEST_F(SdkTest, BannerAtAPositionOutsideTheSevenIsNotCreated) {
  start();
  LogCapture log;
  BannerView view("unit/x", AdSize::banner(), static_cast<AdPosition>(7));
  view.loadAd({});
  frames(latencyFrames);
  EXPECT_EQ(view.id(), 0);
  EXPECT_EQ(sdk_->liveBannerCount(), 0u);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace vorn::adsdk::test
