// Full-screen ads: one on show at a time, a shown ad is used up, closing raises the format's
// closing event, and a reward is earned only by watching to the end.
#include <memory>

#include "engine/adsdk/sdk_fixture.h"

namespace vorn::adsdk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Steps the SDK frame by frame, shows and closes ads, and compares the recorded callbacks with
// exact frame numbers. The helpers return ads that are ready to show, at a cost of 30 frames each,
// which the expected numbers include. Showing, closing and earning change the SDK's state at once
// but only queue their callbacks, so a test must call frames or flush before reading the recorder.
class FullScreenTest : public SdkTest {
 protected:
  std::shared_ptr<InterstitialAd> loadedInterstitial(const std::string& unit) {
    auto ad = std::make_shared<InterstitialAd>(unit);
    ad->loadAd({});
    frames(latencyFrames);
    EXPECT_TRUE(ad->isLoaded());
    return ad;
  }

  std::shared_ptr<RewardedInterstitialAd> loadedRewardedInterstitial() {
    std::shared_ptr<RewardedInterstitialAd> out;
    // The callback writes to a local by reference, so its answer has to arrive in the frames call
    // below, before this method returns.
    RewardedInterstitialAd::load(
        std::string(testRewardedInterstitialAdUnitId), {},
        [&out](std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError>) { out = ad; });
    frames(latencyFrames);
    EXPECT_TRUE(out);
    return out;
  }
};

TEST_F(FullScreenTest, InterstitialOnShowIsUsedUpAndClosesWithItsEvent) {
  start();
  const auto ad = loadedInterstitial("unit/a");
  const auto other = loadedInterstitial("unit/b");
  std::shared_ptr<InterstitialAd> reloaded;
  // Runs on the worker, while the test thread reads reloaded only after stepping the SDK.
  ad->closed().subscribe([this, &reloaded] {
    rec_.note("closed");
    // A client reloading straight from the callback, on the worker, must not deadlock.
    reloaded = std::make_shared<InterstitialAd>("unit/a");
    reloaded->loadAd({});
  });

  ad->show();
  ASSERT_TRUE(sdk_->fullScreenAdShowing());
  // The ad is used up by the show itself, not by the close that follows.
  EXPECT_FALSE(ad->isLoaded());
  other->show();  // ignored while one is on show, and still ready afterwards
  EXPECT_TRUE(other->isLoaded());
  // 90 frames at 60 a second give the 1.5 s checked below. With 30 frames spent on each of the two
  // loads, the count now stands at 150.
  frames(90);
  const auto shown = sdk_->shownAd();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->format, AdFormat::Interstitial);
  EXPECT_EQ(shown->adUnitId, "unit/a");
  EXPECT_NEAR(shown->secondsShown, 1.5, 1e-9);
  EXPECT_FALSE(shown->rewardEarned);
  EXPECT_THAT(rec_.entries(), IsEmpty());

  EXPECT_TRUE(sdk_->closeShownAd());
  EXPECT_FALSE(sdk_->fullScreenAdShowing());
  EXPECT_FALSE(sdk_->closeShownAd());
  // Delivers the queued event without moving the clock, so it is noted at f150 and not f151.
  flush();
  EXPECT_THAT(rec_.entries(), ElementsAre("f150 closed"));
  EXPECT_EQ(rec_.threads().at(0), sdk_->workerThreadId());
  EXPECT_FALSE(ad->isLoaded());
  ad->show();  // a used ad never shows again
  EXPECT_FALSE(sdk_->fullScreenAdShowing());

  // The reload began inside the callback at frame 150, so it needs a full latency of its own.
  frames(latencyFrames);
  ASSERT_TRUE(reloaded);
  EXPECT_TRUE(reloaded->isLoaded());
}

// What the viewer does with a rewarded format on show, and what it must earn.
struct WatchCase {
  const char* name;
  // Counted from the show, not from the start of the test, as are the frame numbers in expected.
  int framesWatched;
  bool earnAtEnd;  // earnShownAd (watch to the end) rather than closeShownAd
  std::vector<std::string> expected;
  // Lets the test library print the case by name in place of its raw bytes.
  friend void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }
};

class RewardRuleTest : public FullScreenTest,
                       public ::testing::WithParamInterface<std::tuple<AdFormat, WatchCase>> {};

TEST_P(RewardRuleTest, RewardOnlyWhenWatchedToTheEnd) {
  const auto& [format, watch] = GetParam();
  start();
  // Both rewarded formats, noted with the same words so one table serves both.
  std::shared_ptr<void> keep;
  // The formats differ in how they report: this one takes the reward callback in show and raises
  // dismissed, the other has earnedReward and closed events.
  if (format == AdFormat::RewardedInterstitial) {
    const auto ad = loadedRewardedInterstitial();
    ad->dismissed().subscribe([this] { rec_.note("closed"); });
    ad->show([this](const Reward& r) { rec_.note("reward " + r.type); });
    // Holds the ad past the end of this branch, since its callbacks arrive in the frames stepped
    // later.
    keep = ad;
  } else {
    const auto ad = std::make_shared<RewardedAd>(std::string(testRewardedAdUnitId));
    ad->earnedReward().subscribe([this](const Reward& r) { rec_.note("reward " + r.type); });
    ad->closed().subscribe([this] { rec_.note("closed"); });
    ad->loadAd({});
    frames(latencyFrames);
    ad->show();
    keep = ad;
  }
  rec_.clear();
  // Restarts the numbering at the show, so the loading frames drop out and both formats match the
  // same expected entries.
  frame_ = 0;

  frames(watch.framesWatched);
  const auto shown = sdk_->shownAd();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->format, format);
  // The default watch time is 5 s, or 300 frames. After 120 frames 3 s remain; after 400 the
  // remainder is 0, not negative, and the ad is still on show.
  const bool watchedToEnd = watch.framesWatched >= 300;
  EXPECT_EQ(shown->rewardEarned, watchedToEnd);
  EXPECT_NEAR(shown->secondsToReward, watchedToEnd ? 0.0 : 5.0 - watch.framesWatched / 60.0, 1e-9);

  EXPECT_TRUE(watch.earnAtEnd ? sdk_->earnShownAd() : sdk_->closeShownAd());
  // Closing is delivered with the next step, hence f121 after 120 frames. Earning at frame 60
  // queues the reward and the close together, so both land on f61.
  frames(1);
  EXPECT_THAT(rec_.entries(), ::testing::ElementsAreArray(watch.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Watching, RewardRuleTest,
    ::testing::Combine(
        ::testing::Values(AdFormat::RewardedInterstitial, AdFormat::Rewarded),
        ::testing::Values(
            WatchCase{"ClosedEarly", 120, false, {"f121 closed"}},
            WatchCase{"ClosedOneFrameShort", 299, false, {"f300 closed"}},
            WatchCase{"WatchedThenClosed", 300, false, {"f300 reward reward", "f301 closed"}},
            WatchCase{"EarnedEarly", 60, true, {"f61 reward reward", "f61 closed"}},
            WatchCase{"WatchedThenEarned", 400, true, {"f300 reward reward", "f401 closed"}})),
    [](const auto& info) {
      // The format goes into the name because each watch case runs once per format, and test names
      // must be unique.
      return std::string(std::get<0>(info.param) == AdFormat::Rewarded ? "Rewarded"
                                                                       : "RewardedInterstitial") +
             std::get<1>(info.param).name;
    });

TEST_F(FullScreenTest, RewardedInterstitialRefusesASecondShowAndAShowOverAnotherAd) {
  start();
  const auto interstitial = loadedInterstitial(std::string(testInterstitialAdUnitId));
  const auto ri = loadedRewardedInterstitial();
  ri->paid().subscribe([this](const AdValue& v) { rec_.note("paid " + v.currencyCode); });
  ri->dismissed().subscribe([this] { rec_.note("dismissed"); });
  ri->failedToPresent().subscribe([this](const AdError& e) { rec_.note(describe(e)); });
  auto onReward = [this](const Reward&) { rec_.note("reward"); };

  interstitial->show();
  // Refused because the interstitial is on show, and reported as an error at f60, after two loads
  // of 30 frames. The refusal does not use the ad up.
  ri->show(onReward);
  flush();
  EXPECT_THAT(rec_.entries(),
              ElementsAre("f60 error " + std::to_string(AdErrorCode::anotherAdShowing)));
  EXPECT_EQ(sdk_->shownAd()->format, AdFormat::Interstitial);
  sdk_->closeShownAd();
  rec_.clear();

  ri->show(onReward);  // still unused, so this one presents
  // Follows a show that was accepted, so the error is now adAlreadyUsed, even though this same ad
  // is still on show.
  ri->show(onReward);
  frames(1);
  EXPECT_EQ(sdk_->shownAd()->format, AdFormat::RewardedInterstitial);
  sdk_->earnShownAd();
  // Queued behind the reward and the dismissal, so its error comes last in f62.
  ri->show(onReward);
  frames(1);
  EXPECT_THAT(rec_.entries(),
              ElementsAre("f61 paid USD", "f61 error " + std::to_string(AdErrorCode::adAlreadyUsed),
                          "f62 reward", "f62 dismissed",
                          "f62 error " + std::to_string(AdErrorCode::adAlreadyUsed)));
}

}  // namespace
}  // namespace vorn::adsdk::test
