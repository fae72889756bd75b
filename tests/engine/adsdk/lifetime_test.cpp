// Tearing the SDK down with work in flight: the worker is joined, nothing more is delivered, and
// ad objects that outlive it do nothing.
#include <atomic>
#include <memory>
#include <stdexcept>

#include "engine/adsdk/sdk_fixture.h"

namespace vorn::adsdk::test {
namespace {

TEST_F(SdkTest, AdsOutlivingTheirSdkGoInert) {
  start();
  auto calls = std::make_shared<std::atomic<int>>(0);
  auto interstitial = std::make_shared<InterstitialAd>(std::string(testInterstitialAdUnitId));
  interstitial->loaded().subscribe([calls] { ++*calls; });
  interstitial->loadAd({});
  BannerView banner(std::string(testBannerAdUnitId), AdSize::smartBanner(), AdPosition::Center);
  banner.loadAd({});
  frames(latencyFrames);

  RewardedAd rewarded{std::string(testRewardedAdUnitId)};
  rewarded.loadAd({});
  RewardedInterstitialAd::load(std::string(testRewardedInterstitialAdUnitId), {},
                               [calls](auto, auto) { ++*calls; });
  MobileAds::initialize([calls](InitializationStatus) { ++*calls; });
  interstitial->show();
  ASSERT_EQ(*calls, 1);
  ASSERT_TRUE(sdk_->fullScreenAdShowing());

  sdk_.reset();  // answers pending, an ad on show, a live banner
  EXPECT_EQ(AdSdk::current(), nullptr);

  interstitial->loadAd({});
  interstitial->show();
  rewarded.show();
  banner.hide();
  banner.destroy();
  EXPECT_FALSE(rewarded.isLoaded());

  // A fresh SDK sees none of the old one's ads or answers.
  start();
  frames(latencyFrames);
  EXPECT_EQ(*calls, 1);
  EXPECT_EQ(sdk_->liveBannerCount(), 0u);
  EXPECT_FALSE(sdk_->fullScreenAdShowing());
}

TEST_F(SdkTest, AThrowingCallbackIsLoggedAndDeliveryGoesOn) {
  start();
  LogCapture log;
  InterstitialAd ad{std::string(testInterstitialAdUnitId)};
  ad.loaded().subscribe([] { throw std::runtime_error("client bug"); });
  ad.loadAd({});
  MobileAds::initialize([this](InitializationStatus) { rec_.note("initialised"); });
  frames(latencyFrames);
  EXPECT_TRUE(log.contains("client bug"));
  EXPECT_THAT(rec_.entries(), ::testing::ElementsAre("f30 initialised"));
}

}  // namespace
}  // namespace vorn::adsdk::test
