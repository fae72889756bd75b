// Every kind of request: answered after the latency, on the SDK's worker, and never filled when
// the network has no fill.
#include <functional>
#include <memory>

#include "engine/adsdk/sdk_fixture.h"

namespace vorn::adsdk::test {
namespace {

using ::testing::ElementsAre;

// Starts one request whose answer is noted as "answer ok" or "answer error N"; the returned
// object keeps the request's handle alive.
struct RequestCase {
  // Also selects the expected answer in the no-fill test, which compares it with "initialize", so
  // renaming that case breaks the check.
  const char* name;
  // Building the table makes no request; the SDK must be current by the time this is called.
  std::function<std::shared_ptr<void>(Recorder&)> start;
  friend void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<RequestCase> requestCases() {
  return {
      {"initialize",
       [](Recorder& rec) {
         MobileAds::initialize([&rec](InitializationStatus s) {
           rec.note(s.ready ? "answer ok" : "answer not ready");
         });
         // Initialisation has no handle to keep, so the pointer is null.
         return std::shared_ptr<void>();
       }},
      {"interstitial",
       [](Recorder& rec) {
         auto ad = std::make_shared<InterstitialAd>(std::string(testInterstitialAdUnitId));
         // A raw pointer, because a shared one held by the ad's own event would keep the ad alive
         // for good. It stays valid while the test holds the returned handle. Asking isLoaded
         // inside the callback checks that the state is set before the event is raised.
         ad->loaded().subscribe([&rec, raw = ad.get()] {
           rec.note(raw->isLoaded() ? "answer ok" : "answer ok but not loaded");
         });
         ad->failedToLoad().subscribe(
             [&rec](const AdError& e) { rec.note("answer " + describe(e)); });
         ad->loadAd(AdRequest{});
         return std::shared_ptr<void>(ad);
       }},
      {"rewarded",
       [](Recorder& rec) {
         auto ad = std::make_shared<RewardedAd>(std::string(testRewardedAdUnitId));
         ad->loaded().subscribe([&rec, raw = ad.get()] {
           rec.note(raw->isLoaded() ? "answer ok" : "answer ok but not loaded");
         });
         ad->failedToLoad().subscribe(
             [&rec](const AdError& e) { rec.note("answer " + describe(e)); });
         ad->loadAd(AdRequest{});
         return std::shared_ptr<void>(ad);
       }},
      {"rewarded interstitial",
       [](Recorder& rec) {
         RewardedInterstitialAd::load(
             std::string(testRewardedInterstitialAdUnitId), AdRequest{},
             [&rec](std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
               if (ad && !error) rec.note("answer ok");
               if (!ad && error) rec.note("answer " + describe(*error));
               // True when both are set or both are missing. Neither line above notes anything
               // then, so a broken answer still leaves an entry and fails the match.
               if (!ad == !error) rec.note("answer with both or neither");
             });
         return std::shared_ptr<void>();
       }},
      {"banner",
       [](Recorder& rec) {
         auto view = std::make_shared<BannerView>(std::string(testBannerAdUnitId), AdSize::banner(),
                                                  AdPosition::Bottom);
         view->loaded().subscribe([&rec] { rec.note("answer ok"); });
         view->failedToLoad().subscribe(
             [&rec](const AdError& e) { rec.note("answer " + describe(e)); });
         view->loadAd(AdRequest{});
         return std::shared_ptr<void>(view);
       }},
  };
}

class RequestTest : public SdkTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestTest, AnsweredOnceAfterTheLatencyOnTheWorker) {
  start();
  // Must stay in scope until the last frame, as the callbacks use the ad it owns.
  const auto keep = GetParam().start(rec_);
  // Stops at frame 29, one short of the answer, to catch one that comes early.
  frames(latencyFrames - 1);
  EXPECT_TRUE(rec_.entries().empty()) << "answered before the latency";
  frames(1);
  // A second latency with nothing requested, so that a repeated answer would show up as an extra
  // entry.
  frames(latencyFrames);
  EXPECT_THAT(rec_.entries(), ElementsAre("f30 answer ok"));
  for (const auto id : rec_.threads()) {
    // Checked apart from the next line, which would still hold if the SDK named the test's own
    // thread as its worker.
    EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(id, sdk_->workerThreadId());
  }
}

TEST_P(RequestTest, NoFillNetworkFailsEveryLoad) {
  start({.fill = FillMode::None});
  std::vector<std::shared_ptr<void>> keep;
  // Three requests are in flight together, and each must get its own answer at frame 30.
  for (int i = 0; i < 3; ++i) keep.push_back(GetParam().start(rec_));
  frames(latencyFrames);
  // Initialisation does not depend on fill, so it succeeds even here.
  const std::string expected = std::string(GetParam().name) == "initialize"
                                   ? "f30 answer ok"
                                   : "f30 answer error " + std::to_string(AdErrorCode::noFill);
  EXPECT_THAT(rec_.entries(), ElementsAre(expected, expected, expected));
  // Has something to check only in the banner case, where failed views stay live; for the other
  // formats the list is empty.
  for (const auto& banner : sdk_->banners()) EXPECT_EQ(banner.state, BannerStatus::Failed);
}

INSTANTIATE_TEST_SUITE_P(Formats, RequestTest, ::testing::ValuesIn(requestCases()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Test names cannot hold spaces, so "rewarded interstitial" becomes
                           // "rewardedinterstitial".
                           std::erase(name, ' ');
                           return name;
                         });

// A latency of 1 s is 60 frames. The second call, made at frame 20, joins the pending answer at
// f60 and does not wait until f80. The third, made at frame 80 when the SDK is ready, is answered
// on the next frame, f81.
TEST_F(SdkTest, InitialisationHappensOnceAndLaterCallsShareItsAnswer) {
  start({.latency = 1.0});
  MobileAds::initialize([this](InitializationStatus) { rec_.note("first"); });
  frames(20);
  MobileAds::initialize([this](InitializationStatus) { rec_.note("second"); });
  frames(60);
  MobileAds::initialize([this](InitializationStatus) { rec_.note("after"); });
  frames(1);
  EXPECT_THAT(rec_.entries(), ElementsAre("f60 first", "f60 second", "f81 after"));
}

// The first load would be answered at f30. Restarting at frame 10 moves the answer to f40, and
// since the frames stepped run past 30, an answer to the dropped load would be seen.
TEST_F(SdkTest, ALoadRestartedBeforeItsAnswerIsAnsweredOnceFromTheRestart) {
  start();
  InterstitialAd ad{std::string(testInterstitialAdUnitId)};
  ad.loaded().subscribe([this] { rec_.note("loaded"); });
  ad.loadAd({});
  frames(10);
  ad.loadAd({});
  frames(latencyFrames);
  EXPECT_THAT(rec_.entries(), ElementsAre("f40 loaded"));
}

}  // namespace
}  // namespace vorn::adsdk::test
