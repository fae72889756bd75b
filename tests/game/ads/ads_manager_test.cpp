/*
 * Drives the ad service frame by frame against the in-process ad SDK and compares the service's
 * fields with what the SDK itself reports. Each test calls start() to load a scene holding one
 * AdsManager, calls its operations directly or by registered name, and uses run() to let simulated
 * time pass, because SDK answers arrive on later frames. Tests that loop over cases call
 * TearDown() themselves, since start() replaces the SDK before the runtime that still points to
 * it. The reference from start() is dead after that, and the fixture's own TearDown() then finds
 * nothing left to release.
 */
#include <string>
#include <thread>
#include <utility>

#include "ads_fixture.h"

namespace vorn::testing {
namespace {

using adsdk::AdPosition;

// The ids of every live banner, in creation order.
std::vector<std::string> bannerIds(const adsdk::AdSdk& sdk) {
  std::vector<std::string> ids;
  for (auto& b : sdk.banners()) ids.push_back(b.adUnitId);
  return ids;
}

class AdsManagerTest : public AdsFixture {};

TEST_F(AdsManagerTest, CheckForAdIdsFillsOnlyWhatIsMissing) {
  struct Case {
    std::string settings;
    std::vector<std::string> banners;
    std::string interstitial, rewardedInterstitial, video;
  };
  const std::string tb(adsdk::testBannerAdUnitId), ti(adsdk::testInterstitialAdUnitId),
      tri(adsdk::testRewardedInterstitialAdUnitId), tv(adsdk::testRewardedAdUnitId);
  // Only an empty first banner entry is filled in. An empty list stays empty, and so does the
  // empty second entry in the last row. The three single ids get the test id when they are missing
  // and keep their own value otherwise.
  const Case cases[] = {
      {"", {}, ti, tri, tv},
      {R"("admobBannerIds": ["", "B"])", {tb, "B"}, ti, tri, tv},
      {R"("admobBannerIds": ["A", ""], "admobInterstitialID": "I", "admobRewardedInterstitialID": "R",
          "admobRewardedVideoID": "V")",
       {"A", ""},
       "I",
       "R",
       "V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    AdsManager& ads = start(c.settings);
    EXPECT_EQ(ads.admobBannerIds, c.banners);
    EXPECT_EQ(ads.admobInterstitialID, c.interstitial);
    EXPECT_EQ(ads.admobRewardedInterstitialID, c.rewardedInterstitial);
    EXPECT_EQ(ads.admobRewardedVideoID, c.video);
    TearDown();
  }
}

TEST_F(AdsManagerTest, BannerIdsRotateThroughTheListAndFallBackToTheTestId) {
  const std::string tb(adsdk::testBannerAdUnitId);
  struct Case {
    std::string settings;
    std::vector<std::string> ids;
    int cursorAfter;
  };
  // The last row shows the cursor wrapping: four shows over three ids use entries 0, 1, 2 and 0
  // again, which leaves the cursor at 1. An empty entry gives the test id for its turn and still
  // uses up that turn.
  const Case cases[] = {
      {R"("admobBannerIds": ["A", "B"])", {"A", "B", "A", "B"}, 0},
      {R"("admobBannerIds": ["", "B"])", {tb, "B", tb, "B"}, 0},
      {R"("admobBannerIds": [])", {tb, tb, tb, tb}, 0},
      {R"("admobBannerIds": ["A", "B"], "ShowTestAds": true)", {tb, tb, tb, tb}, 0},
      {R"("admobBannerIds": ["A", "B", "C"])", {"A", "B", "C", "A"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    AdsManager& ads = start(c.settings);
    // Four positions, so that no show replaces another.
    ads.showAdMobBannerTop();
    ads.showAdMobBannerBottom();
    ads.showAdMobBannerTopLeft();
    ads.showAdMobBannerTopRight();
    EXPECT_EQ(bannerIds(sdk()), c.ids);
    EXPECT_EQ(ads.bannerInc, c.cursorAfter);
    TearDown();
  }
}

TEST_F(AdsManagerTest, ShowTestAdsUsesTestIdsForEveryFormat) {
  // All three ids are configured, so finding test ids below means that the flag overrides them and
  // does not merely fill gaps.
  AdsManager& ads = start(R"("admobInterstitialID": "I", "admobRewardedInterstitialID": "R",
                             "admobRewardedVideoID": "V", "ShowTestAds": true)");
  run(6);  // past the delayed loads at 2, 3 and 5 s
  // Stops the test here if an ad is missing, because the lines below dereference all three.
  ASSERT_TRUE(ads.interstitialAD && ads.rewardedInterstitialAD && ads.videoAD);
  EXPECT_EQ(ads.interstitialAD->adUnitId(), adsdk::testInterstitialAdUnitId);
  EXPECT_EQ(ads.rewardedInterstitialAD->adUnitId(), adsdk::testRewardedInterstitialAdUnitId);
  EXPECT_EQ(ads.videoAD->adUnitId(), adsdk::testRewardedAdUnitId);
}

TEST_F(AdsManagerTest, ShowingAPositionTwiceLeavesOneBannerThere) {
  AdsManager& ads = start();
  ads.showAdMobBannerTopLeft();
  ads.showAdMobRectangleBannerTopLeft();
  ads.showAdMobBannerBottomLeft();
  // Three shows leave two banners, since the rectangle took the place of the first one at the top
  // left.
  EXPECT_EQ(sdk().liveBannerCount(), 2u);
  // Gives the banner time to load; its state is checked as Shown below.
  run(1);
  auto topLeft = sdk().bannerAt(AdPosition::TopLeft);
  ASSERT_TRUE(topLeft);
  EXPECT_EQ(topLeft->size, adsdk::AdSize::mediumRectangle());
  EXPECT_EQ(topLeft->state, adsdk::BannerStatus::Shown);
}

// Every show operation of the family, by the name a button calls: its size, its position, and
// the field that holds the new banner.
TEST_F(AdsManagerTest, EachShowOperationPutsItsSizeAtItsPosition) {
  using A = AdsManager;
  using adsdk::AdSize;
  struct Position {
    const char* name;
    AdPosition position;
    // A pointer to member lets one loop check all seven fields, each against its own position.
    AdsManager::Banner A::*field;
  };
  const Position positions[] = {
      {"Top", AdPosition::Top, &A::bannerViewTop},
      {"Bottom", AdPosition::Bottom, &A::bannerViewBottom},
      {"TopLeft", AdPosition::TopLeft, &A::bannerViewTopLeft},
      {"TopRight", AdPosition::TopRight, &A::bannerViewTopRight},
      {"BottomLeft", AdPosition::BottomLeft, &A::bannerViewBottomLeft},
      {"BottomRight", AdPosition::BottomRight, &A::bannerViewBottomRight},
      {"Center", AdPosition::Center, &A::bannerViewCenter},
  };
  struct Family {
    const char* prefix;
    AdSize size;
  };
  const Family families[] = {
      {"showAdMobBanner", AdSize::banner()},
      {"showAdMobRectangleBanner", AdSize::mediumRectangle()},
      {"showAdMobSmartBanner", AdSize::smartBanner()},
      {"showAdmobAdpativeBanner", AdSize::anchoredAdaptive(AdSize::fullWidth)},
  };
  AdsManager& ads = start();
  int shows = 0;
  for (const Family& f : families)
    for (const Position& p : positions) {
      // Prefix and position form the registered name, such as "showAdMobBannerTop". The prefixes
      // must match the registered spelling exactly, or callByName finds no operation.
      const std::string op = std::string(f.prefix) + p.name;
      SCOPED_TRACE(op);
      callByName(ads, op);
      ++shows;
      auto banner = sdk().bannerAt(p.position);
      ASSERT_TRUE(banner);
      EXPECT_EQ(banner->size, f.size);
      ASSERT_TRUE(ads.*p.field);
      // Comparing ids shows that the field holds the banner now live in the SDK and not the one it
      // replaced.
      EXPECT_EQ((ads.*p.field)->id(), banner->id);
      EXPECT_LE(sdk().liveBannerCount(), 7u) << "the banner it replaced is destroyed";
    }
  // Four families times seven positions; this catches a table that lost a row.
  EXPECT_EQ(shows, 28);
  // One banner per position, the last one shown there, held in that position's field.
  for (const Position& p : positions) {
    SCOPED_TRACE(p.name);
    int live = 0;
    // Counts over the whole list, because bannerAt returns a single banner and would not reveal a
    // second one at the same position.
    for (const auto& b : sdk().banners())
      if (b.position == p.position) {
        ++live;
        // The adaptive family is last in the outer loop, so its size is the one left at every
        // position.
        EXPECT_EQ(b.size, families[3].size);
        ASSERT_TRUE(ads.*p.field);
        EXPECT_EQ((ads.*p.field)->id(), b.id);
      }
    EXPECT_EQ(live, 1);
  }
}

TEST_F(AdsManagerTest, EachHideOperationHidesOnlyItsPosition) {
  const std::pair<const char*, AdPosition> hides[] = {
      {"hideAdmobTopBanner", AdPosition::Top},
      {"hideAdmobBottomBanner", AdPosition::Bottom},
      {"hideAdmobTopLeftBanner", AdPosition::TopLeft},
      {"hideAdmobTopRightBanner", AdPosition::TopRight},
      {"hideAdmobBottomLeftBanner", AdPosition::BottomLeft},
      {"hideAdmobBottomRightBanner", AdPosition::BottomRight},
      {"hideAdmobCenterBanner", AdPosition::Center},
  };
  // Every hide operation gets a new service, so that the other six banners are still shown when it
  // is checked.
  for (const auto& [op, position] : hides) {
    SCOPED_TRACE(op);
    AdsManager& ads = start();
    callByName(ads, op);  // nothing there yet: nothing happens
    EXPECT_EQ(sdk().liveBannerCount(), 0u);
    for (const char* show :
         {"showAdMobBannerTop", "showAdMobBannerBottom", "showAdMobBannerTopLeft",
          "showAdMobBannerTopRight", "showAdMobBannerBottomLeft", "showAdMobBannerBottomRight",
          "showAdMobBannerCenter"})
      callByName(ads, show);
    // The banners must have reached Shown first, or the comparison below could not tell a hidden
    // banner from one still loading.
    run(1);
    callByName(ads, op);
    // Six frames, enough for the hide to show up in the SDK's state.
    run(0.1);
    for (const auto& b : sdk().banners())
      EXPECT_EQ(b.state,
                b.position == position ? adsdk::BannerStatus::Hidden : adsdk::BannerStatus::Shown)
          << adsdk::adPositionName(b.position);
    EXPECT_EQ(sdk().liveBannerCount(), 7u) << "hiding keeps the banner";
    TearDown();
  }
}

TEST_F(AdsManagerTest, HideOperationsKeepTheBannerAndHideAllTakesEveryPosition) {
  AdsManager& ads = start();
  ads.hideAllAdmobBanners();  // nothing created yet: nothing happens
  EXPECT_EQ(sdk().liveBannerCount(), 0u);
  // Uses three different sizes, since hiding goes by position whatever kind of banner is there.
  ads.showAdMobBannerTop();
  ads.showAdmobAdpativeBannerBottom();
  ads.showAdMobSmartBannerCenter();
  run(1);
  ads.hideAdmobTopBanner();
  run(0.1);
  EXPECT_EQ(sdk().bannerAt(AdPosition::Top)->state, adsdk::BannerStatus::Hidden);
  EXPECT_EQ(sdk().bannerAt(AdPosition::Center)->state, adsdk::BannerStatus::Shown);
  ads.hideAllAdmobBanners();
  run(0.1);
  for (auto& b : sdk().banners()) EXPECT_EQ(b.state, adsdk::BannerStatus::Hidden);
  EXPECT_EQ(sdk().liveBannerCount(), 3u);
  // The hidden banner is still the adaptive one, not a replacement.
  EXPECT_EQ(sdk().bannerAt(AdPosition::Bottom)->size.kind, adsdk::AdSize::Kind::AnchoredAdaptive);
}

TEST_F(AdsManagerTest, DelayedLoadsRunInOrderAndStandStillAtTimeScaleZero) {
  AdsManager& ads = start();
  run(0.6);  // initialisation answered; the three loads are scheduled
  rt().clock().setTimeScale(0);
  // Longer than each of the three delays, so a timer that ignored the time scale would have fired
  // by now.
  run(10);
  EXPECT_FALSE(ads.interstitialAD);
  EXPECT_FALSE(ads.videoAD);
  rt().clock().setTimeScale(1);
  // Game time is now about 2.7 s. The loads are due 2, 3 and 5 s after initialisation at 0.5 s, so
  // only the interstitial's time at 2.5 s has come.
  run(2.1);
  EXPECT_TRUE(ads.interstitialAD);
  EXPECT_FALSE(ads.checkIfAdmobRewardedInterstitialIsLoaded());
  // At about 4.2 s the rewarded interstitial, requested at 3.5 s, has had its 0.5 s latency, while
  // the video is not due until 5.5 s.
  run(1.5);
  EXPECT_TRUE(ads.checkIfAdmobRewardedInterstitialIsLoaded());
  EXPECT_FALSE(ads.videoAD);
  run(2);
  EXPECT_TRUE(ads.videoAD);
}

TEST_F(AdsManagerTest, InterstitialShowsWhenLoadedAndReloadsAfterClosing) {
  AdsManager& ads = start();
  ads.showAdmobInterstitial();  // nothing loaded yet: starts a load instead
  // The field is set as soon as the load starts, so a non-null ad is not yet a loaded one.
  EXPECT_TRUE(ads.interstitialAD);
  EXPECT_FALSE(sdk().fullScreenAdShowing());
  run(4);
  ASSERT_TRUE(ads.interstitialAD->isLoaded());
  // Kept so that the check after closing can tell a new ad object from the one that was shown.
  auto shown = ads.interstitialAD;
  ads.showAdmobInterstitial();
  run(0.1);
  EXPECT_TRUE(sdk().fullScreenAdShowing());
  sdk().closeShownAd();
  run(0.1);
  EXPECT_NE(ads.interstitialAD, shown);  // a fresh one replaces the shown one
  run(1);
  EXPECT_TRUE(ads.interstitialAD->isLoaded());
}

TEST_F(AdsManagerTest, RewardedInterstitialBeforeItsFirstLoadDoesNothing) {
  AdsManager& ads = start();
  int dispatched = 0;
  // The dispatch is static and refers to a local variable here, so the fixture clears it in
  // TearDown; otherwise it would carry over into the next test.
  AdsManager::rewardDispatch = [&](uint64_t) { ++dispatched; };
  // No frame has run yet, so no load has been started and the field is still empty.
  ads.ShowAdmobRewardedInterstitial();
  run(0.1);
  EXPECT_FALSE(sdk().fullScreenAdShowing());
  EXPECT_EQ(dispatched, 0);
}

TEST_F(AdsManagerTest, EarnedRewardReachesTheDispatchOnTheFrameThreadOnce) {
  AdsManager& ads = start();
  // One entry per dispatch records both how often it ran and on which thread.
  std::vector<std::thread::id> threads;
  AdsManager::rewardDispatch = [&](uint64_t) { threads.push_back(std::this_thread::get_id()); };
  run(4.5);  // initialised at 0.5 s, loaded 3 s later after the 0.5 s latency
  ASSERT_TRUE(ads.checkIfAdmobRewardedInterstitialIsLoaded());
  ads.ShowAdmobRewardedInterstitial();
  run(0.1);
  ASSERT_TRUE(sdk().fullScreenAdShowing());
  sdk().earnShownAd();
  // Leaves some frames for the reward to travel from the SDK's worker thread to the frame thread.
  run(0.2);
  ASSERT_EQ(threads.size(), 1u);
  // The test's own thread calls frame(), so it is the frame thread.
  EXPECT_EQ(threads[0], std::this_thread::get_id());
  EXPECT_NE(threads[0], sdk().workerThreadId());
  EXPECT_FALSE(sdk().fullScreenAdShowing());
}

TEST_F(AdsManagerTest, ClosingEarlyGrantsNothing) {
  AdsManager& ads = start();
  int dispatched = 0;
  AdsManager::rewardDispatch = [&](uint64_t) { ++dispatched; };
  run(4.5);
  ads.ShowAdmobRewardedInterstitial();
  run(2);  // the game stands still under the ad; 2 s is short of the 5 s watch
  sdk().closeShownAd();
  // Covers the dismissal and the 0.5 s latency of the load that follows it.
  run(1);
  EXPECT_EQ(dispatched, 0);
  EXPECT_TRUE(ads.checkIfAdmobRewardedInterstitialIsLoaded());  // reloaded after the dismissal
}

TEST_F(AdsManagerTest, RepeatedRewardCallbacksGrantOncePerShownAd) {
  // The flaky network repeats some reward callbacks; whatever the seed, one grant per show.
  int grantedTotal = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    adsdk::AdSdkSettings s;
    s.fill = adsdk::FillMode::Flaky;
    s.seed = seed;
    AdsManager& ads = start("", s);
    int dispatched = 0, shows = 0;
    AdsManager::rewardDispatch = [&](uint64_t) { ++dispatched; };
    run(4);
    for (int i = 0; i < 6; ++i) {
      // A load may have failed on this network, so one is requested by hand instead of waiting for
      // the retry.
      if (!ads.checkIfAdmobRewardedInterstitialIsLoaded()) ads.loadAdmobRewardedInterstitial();
      run(1);
      ads.ShowAdmobRewardedInterstitial();
      run(0.1);
      // Only ads that really opened are counted, which makes the number of shows a true upper
      // limit for the grants.
      if (sdk().fullScreenAdShowing()) {
        ++shows;
        sdk().earnShownAd();
      }
      run(0.5);
    }
    // Each seed is held to an upper limit only; a repeated callback that got through would push
    // the count above it.
    EXPECT_LE(dispatched, shows) << "seed " << seed;
    grantedTotal += dispatched;
    TearDown();
  }
  // Without this the test would also pass if no reward ever arrived.
  EXPECT_GT(grantedTotal, 0);
}

TEST_F(AdsManagerTest, WithNoFillThereIsNeverARewardedInterstitialToShow) {
  adsdk::AdSdkSettings s;
  s.fill = adsdk::FillMode::None;
  AdsManager& ads = start("", s);
  // Long enough for the first load and two retries, which start at about 3.5, 9 and 19.5 s, all
  // without a fill.
  run(20);
  EXPECT_FALSE(ads.checkIfAdmobRewardedInterstitialIsLoaded());
  ads.ShowAdmobRewardedInterstitial();
  run(0.1);
  EXPECT_FALSE(sdk().fullScreenAdShowing());
}

// A failed rewarded-interstitial load is tried again 5, 10, 20, 40 s after the failure, then
// every 60 s, in game time: the retries stand still while the time scale is 0.
TEST_F(AdsManagerTest, FailedRewardedLoadsAreRetriedWithAGrowingDelayInGameTime) {
  adsdk::AdSdkSettings s;
  s.fill = adsdk::FillMode::None;
  s.latency = 0.5;
  AdsManager& ads = start("", s);
  std::vector<double> starts;
  // Steps one frame at a time and notes the SDK's time whenever the load counter has grown. A
  // start is therefore placed to within about 1/60 s, well inside the 0.05 s tolerance.
  auto watch = [&](double seconds) {
    for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i) {
      run(kFrame);
      while (static_cast<int>(starts.size()) < ads.rewardedInterstitialLoadsStarted())
        starts.push_back(sdk().now());
    }
  };
  // The expected starts are 3.5, 9, 19.5, 40, 80.5, 141, 201.5 and 262 s: eight of them, which
  // give the seven intervals checked below.
  watch(300);
  ASSERT_GE(starts.size(), 8u);
  EXPECT_NEAR(starts[0], 3.5, 0.05);  // initialised at 0.5 s, first load 3 s later
  const double delays[] = {5, 10, 20, 40, 60, 60, 60};
  // The delay counts from the failure and not from the start of the load, so each interval also
  // contains the latency: 0.5 + 5 = 5.5 s for the first.
  for (size_t i = 0; i + 1 < starts.size() && i < std::size(delays); ++i)
    EXPECT_NEAR(starts[i + 1] - starts[i], s.latency + delays[i], 0.05) << "retry " << i + 1;
  // Frozen: no retry however long the freeze; the wait resumes where it stood.
  const size_t before = starts.size();
  rt().clock().setTimeScale(0);
  // Far longer than the 60 s delay, so a retry running on real time would show up here.
  watch(200);
  EXPECT_EQ(starts.size(), before);
  rt().clock().setTimeScale(1);
  // The load of 262 s failed at 262.5 s, so at 300 s about 22.5 s of its wait remain. In 61 s that
  // retry runs, and the one after it, 60.5 s later, is not yet due.
  watch(61);
  EXPECT_EQ(starts.size(), before + 1);
  EXPECT_FALSE(ads.checkIfAdmobRewardedInterstitialIsLoaded());
}

// A watch-ad press that finds nothing loaded asks for a load at once, unless one is already on
// its way; it still shows nothing and grants nothing.
TEST_F(AdsManagerTest, AWatchAdPressWithNothingLoadedStartsALoad) {
  adsdk::AdSdkSettings s;
  s.fill = adsdk::FillMode::None;
  AdsManager& ads = start("", s);
  int dispatched = 0;
  AdsManager::rewardDispatch = [&](uint64_t) { ++dispatched; };
  run(4.2);  // the first load has failed; its retry is 5 s away
  ASSERT_EQ(ads.rewardedInterstitialLoadsStarted(), 1);
  ads.ShowAdmobRewardedInterstitial();
  // No frame has passed since the press, so the load was started inside the call itself.
  EXPECT_EQ(ads.rewardedInterstitialLoadsStarted(), 2);
  ads.ShowAdmobRewardedInterstitial();  // that load is still on its way
  EXPECT_EQ(ads.rewardedInterstitialLoadsStarted(), 2);
  run(0.1);
  EXPECT_FALSE(sdk().fullScreenAdShowing());
  EXPECT_EQ(dispatched, 0);
}

// On the flaky network a first failed load used to leave the game without rewarded ads for the
// rest of the run; every seed now has one within two minutes.
TEST_F(AdsManagerTest, EveryFlakySeedGetsARewardedInterstitialBack) {
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    adsdk::AdSdkSettings s;
    s.fill = adsdk::FillMode::Flaky;
    s.seed = seed;
    AdsManager& ads = start("", s);
    double waited = 0;
    // The limit of 120 s makes a seed that never gets an ad fail the check below instead of
    // looping forever.
    while (!ads.checkIfAdmobRewardedInterstitialIsLoaded() && waited < 120) {
      run(0.5);
      waited += 0.5;
    }
    EXPECT_TRUE(ads.checkIfAdmobRewardedInterstitialIsLoaded()) << "seed " << seed;
    TearDown();
  }
}

TEST_F(AdsManagerTest, FirstVideoLoadOnlyCreatesThenTheReadyCheckLoads) {
  AdsManager& ads = start();
  ads.LoadVideoAD();
  ASSERT_TRUE(ads.videoAD);
  auto created = ads.videoAD;
  // Longer than the 0.5 s latency but before the service's own video load at 5.5 s, so an ad that
  // had been asked to load would be ready by now.
  run(2);
  EXPECT_FALSE(created->isLoaded());  // never asked to load
  // The check is not a plain query: finding the ad not loaded, it puts a new one in the field and
  // starts its load.
  EXPECT_FALSE(ads.CheckIfAdmobRewardedVideoIsReady());
  EXPECT_NE(ads.videoAD, created);
  // At 3 s the scheduled video load is still ahead, so the ad that is ready now comes from the
  // check above.
  run(1);
  EXPECT_TRUE(ads.CheckIfAdmobRewardedVideoIsReady());
  auto loaded = ads.videoAD;
  ads.LoadVideoAD();  // a loaded ad is kept as it is
  EXPECT_EQ(ads.videoAD, loaded);
  EXPECT_TRUE(ads.CheckIfAdmobRewardedVideoIsReady());
}

TEST_F(AdsManagerTest, OneServiceSurvivesLoadsAndLaterCopiesRemoveThemselves) {
  AdsManager& first = start();
  first.showAdMobBannerTopLeft();
  // Scene B contains an AdsManager of its own, so this load brings a second copy to life beside
  // the first.
  rt().loadScene("B");
  run(0.1);
  EXPECT_EQ(AdsManager::instance.get(), &first);
  // Counts through all scenes, because the surviving service does not belong to the newly loaded
  // one.
  int services = 0;
  for (Scene* s : rt().scenes())
    s->forEachObject([&](SceneObject& o) { services += o.getComponent<AdsManager>() != nullptr; });
  EXPECT_EQ(services, 1);
  EXPECT_EQ(sdk().liveBannerCount(), 1u);  // the banner stays across the load
}

TEST_F(AdsManagerTest, NoBannerViewOutlivesTheService) {
  AdsManager& ads = start();
  for (int i = 0; i < 5; ++i) {
    ads.showAdMobBannerTop();
    ads.showAdMobRectangleBannerBottomLeft();
  }
  // Ten shows at two positions leave two banners, one for each.
  EXPECT_EQ(sdk().liveBannerCount(), 2u);
  // Destroys the runtime and with it the service but keeps the SDK, so the SDK can still be asked
  // how many banners are left.
  stopRuntime();
  EXPECT_EQ(sdk().liveBannerCount(), 0u);
}

}  // namespace
}  // namespace vorn::testing
