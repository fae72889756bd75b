// Under a seed the flaky network gives the same callbacks at the same frames on every run, and
// its mix really contains each kind of trouble a client must survive.
#include <algorithm>
#include <memory>

#include "engine/adsdk/sdk_fixture.h"

namespace vorn::adsdk::test {
namespace {

// A client that loads and shows every format in turn, noting all it hears, for `rounds` rounds.
std::vector<std::string> session(const AdSdkSettings& settings, int rounds) {
  // Declared outside the loop so that it outlives the ads made in each round. A new SDK per call
  // means two sessions share no state, which the comparison of runs depends on.
  AdSdk sdk(settings);
  AdSdk::setCurrent(&sdk);
  Recorder rec;
  // Counts on through all rounds and never restarts. Equal neighbouring entries therefore come
  // from the same frame, which repeats relies on.
  int frame = 0;
  auto run = [&](int n) {
    for (int i = 0; i < n; ++i) {
      // The number is set before advancing, so whatever is delivered during the step is noted
      // under this frame.
      rec.setFrame(++frame);
      sdk.advance(frameSeconds);
    }
  };
  auto noteError = [&rec](std::string what) {
    // The label is captured by copy because the callback outlives this call. It gives entries such
    // as "f16 interstitial load error N".
    return [&rec, what](const AdError& e) { rec.note(what + " " + describe(e)); };
  };
  // Enough frames for a load to be answered: 0.25 s at 60 frames a second is 15, plus one to cover
  // the truncation, so 16.
  const int answer = static_cast<int>(settings.latency / frameSeconds) + 1;

  for (int round = 0; round < rounds; ++round) {
    InterstitialAd interstitial{std::string(testInterstitialAdUnitId)};
    interstitial.loaded().subscribe([&rec] { rec.note("interstitial loaded"); });
    interstitial.failedToLoad().subscribe(noteError("interstitial load"));
    interstitial.closed().subscribe([&rec] { rec.note("interstitial closed"); });
    interstitial.failedToShow().subscribe(noteError("interstitial show"));
    interstitial.loadAd({});
    run(answer);
    // Called whether or not the load succeeded, as is closeShownAd, which just returns false when
    // nothing is on show. The steps stay the same in each round.
    interstitial.show();
    run(1);
    sdk.closeShownAd();
    run(1);

    std::shared_ptr<RewardedInterstitialAd> ri;
    RewardedInterstitialAd::load(
        std::string(testRewardedInterstitialAdUnitId), {},
        [&](std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
          // Noted before the move, which would leave ad null. A null ad must come with an error,
          // since the error is dereferenced without a check.
          rec.note(ad ? "ri loaded" : "ri load " + describe(*error));
          ri = std::move(ad);
        });
    run(answer);
    // A failed load hands over no object, so there is nothing to subscribe to or show in that
    // round.
    if (ri) {
      ri->paid().subscribe([&rec](const AdValue&) { rec.note("ri paid"); });
      ri->dismissed().subscribe([&rec] { rec.note("ri dismissed"); });
      ri->failedToPresent().subscribe(noteError("ri show"));
      ri->show([&rec](const Reward&) { rec.note("ri reward"); });
      run(1);
      // Ends the watch at once with the reward, so one frame on show is enough here.
      sdk.earnShownAd();
      run(1);
    }

    RewardedAd rewarded{std::string(testRewardedAdUnitId)};
    rewarded.loaded().subscribe([&rec] { rec.note("rewarded loaded"); });
    rewarded.failedToLoad().subscribe(noteError("rewarded load"));
    rewarded.earnedReward().subscribe([&rec](const Reward&) { rec.note("rewarded reward"); });
    rewarded.closed().subscribe([&rec] { rec.note("rewarded closed"); });
    rewarded.failedToShow().subscribe(noteError("rewarded show"));
    rewarded.loadAd({});
    run(answer);
    rewarded.show();
    // The other way to a reward: the ad is watched for its full time, 0.5 s or 30 frames plus one,
    // and closeShownAd then merely closes it.
    run(static_cast<int>(settings.rewardedWatchSeconds / frameSeconds) + 1);
    sdk.closeShownAd();
    run(1);

    BannerView banner{std::string(testBannerAdUnitId), AdSize::banner(), AdPosition::TopLeft};
    banner.loaded().subscribe([&rec] { rec.note("banner loaded"); });
    banner.failedToLoad().subscribe(noteError("banner load"));
    banner.loadAd({});
    run(answer);
    // Needed because dropping the handle alone leaves the view live, and banners would pile up
    // over the rounds.
    banner.destroy();
  }
  return rec.entries();
}

size_t count(const std::vector<std::string>& log, const std::string& text) {
  // Matching the end skips the "fN " prefix, and also lets "load error N" count failures of all
  // the formats together.
  return std::count_if(log.begin(), log.end(),
                       [&](const std::string& line) { return line.ends_with(text); });
}

// Lines delivered twice over: the same event at the same frame, back to back.
size_t repeats(const std::vector<std::string>& log) {
  size_t n = 0;
  // Starting at 1 makes an empty log give 0. Three equal lines in a row count as 2.
  for (size_t i = 1; i < log.size(); ++i) n += log[i] == log[i - 1];
  return n;
}

constexpr AdSdkSettings flaky{
    .fill = FillMode::Flaky, .latency = 0.25, .seed = 7, .rewardedWatchSeconds = 0.5};

// Comparing the whole logs covers text, order and frame numbers. The run with seed 8 shows that
// the seed has an effect; without it, a network that ignored the seed would pass too.
TEST(AdSdkDeterminism, SameSeedSameCallbacksAtTheSameFrames) {
  const auto first = session(flaky, 40);
  EXPECT_EQ(first, session(flaky, 40));
  AdSdkSettings otherSeed = flaky;
  otherSeed.seed = 8;
  EXPECT_NE(first, session(otherSeed, 40));
}

// Relies on seed 7 and 40 rounds producing at least one of each outcome, so changing either, or
// the order of calls in session, can make a count drop to 0.
TEST(AdSdkDeterminism, FlakyNetworkMixesEveryKindOfTrouble) {
  const auto log = session(flaky, 40);
  const std::string noFill = "error " + std::to_string(AdErrorCode::noFill);
  const std::string network = "error " + std::to_string(AdErrorCode::networkError);
  const std::string present = "error " + std::to_string(AdErrorCode::presentationFailed);
  EXPECT_GT(count(log, "interstitial loaded"), 0u);
  EXPECT_GT(count(log, "load " + noFill), 0u);
  EXPECT_GT(count(log, "load " + network), 0u);
  EXPECT_GT(count(log, "show " + present), 0u);
  EXPECT_GT(repeats(log), 0u);
}

TEST(AdSdkDeterminism, FullFillIsTroubleFree) {
  AdSdkSettings fill = flaky;
  fill.fill = FillMode::Fill;
  const auto log = session(fill, 5);
  // Exactly one per round: fewer would mean a lost event, more a duplicate.
  EXPECT_EQ(count(log, "interstitial closed"), 5u);
  EXPECT_EQ(count(log, "ri reward"), 5u);
  EXPECT_EQ(count(log, "rewarded reward"), 5u);
  EXPECT_EQ(count(log, "banner loaded"), 5u);
  EXPECT_EQ(repeats(log), 0u);
  EXPECT_TRUE(std::none_of(log.begin(), log.end(),
                           [](const std::string& l) { return l.find("error") != l.npos; }));
}

}  // namespace
}  // namespace vorn::adsdk::test
