// The main menu's start-up, coin labels and buttons, on the real hub scene.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "ads/ads_manager.h"
#include "core/prefs.h"
#include "engine/audio/sound_source.h"
#include "engine/services/app_services.h"
#include "menu_fixture.h"
#include "menus/main_menu_vorn_kx.h"

namespace vorn::testing {
namespace {

// Entry i is compared by object address with TotalCoins[i] on the live menu, so the order here
// must match the component's list and a new label needs an entry in both.
const char* const kCoinLabels[] = {
    "MainMenuScreen/TopBar/Coins",         "MainMenuScreen/SettingsPanel/Coins",
    "MainMenuScreen/ExitDialog/Box/Coins", "GarageScreen/Canvas/TopBar/Coins",
    "LevelSelectScreen/TopBar/Coins",
};

class MainMenuTest : public MenuTest {
 protected:
  // Checks the text and the identity of each label, so a list that repeats one label object fails
  // even when the text is right. The size assertion comes first because the loop indexes five
  // entries. Being in a helper, it leaves the helper and not the calling test.
  void expectCoinLabels(const std::string& want) {
    auto& menu = live<MainMenu_Vorn_Kx>();
    ASSERT_EQ(menu.TotalCoins.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(menu.TotalCoins[i]->text, want) << "label " << i;
      // The five labels sit on the screens of the hub, not all on one panel.
      EXPECT_EQ(&menu.TotalCoins[i]->object(), &obj(kCoinLabels[i])) << "label " << i;
    }
  }
  // Reads each button's own flag, not its visibility in the hierarchy, so the answer does not
  // depend on which screen is showing.
  void expectReturningPlayerButtons() {
    EXPECT_FALSE(obj("MainMenuScreen/StartToProfileBtn").activeSelf());
    EXPECT_TRUE(obj("MainMenuScreen/StartToVehicleSelectionBtn").activeSelf());
  }
};

// No session is open yet, so startIn opens one on the empty data directory and runs one frame.
// Everything expected below has to happen within that start and frame.
TEST_F(MainMenuTest, FreshInstallGrantsStartingCoinsAndOffersTheProfile) {
  startIn("MainMenuVorn1");
  expectCoinLabels("300");
  EXPECT_TRUE(visible("MainMenuScreen/StartToProfileBtn"));
  EXPECT_FALSE(visible("MainMenuScreen/StartToVehicleSelectionBtn"));
  // The whole key list is compared, so a start-up that stores one more key fails here, not just
  // one that forgets a key.
  EXPECT_EQ(store().keys(),
            (std::vector<std::string>{"RewardCoins", "StartButtonOnce", "TotalCash"}));
  EXPECT_EQ(store().getInt("RewardCoins"), 1);
  EXPECT_EQ(store().getInt("StartButtonOnce"), 1);
  EXPECT_EQ(store().getInt("TotalCash"), 300);
  // Compares addresses: the class-wide instance must be the component in the scene.
  EXPECT_EQ(MainMenu_Vorn_Kx::instance.get(), &live<MainMenu_Vorn_Kx>());
}

TEST_F(MainMenuTest, FirstRunThroughTheSplashReachesTheMenuAfterFourSeconds) {
  startIn("SplashVorn1");
  // The two runs bracket the four seconds: still on the splash after 3.9, on the menu by 4.1. A
  // shorter or longer splash has to move both numbers.
  session().run(3.9);
  EXPECT_EQ(rt().activeScene()->name(), "SplashVorn1");
  session().run(0.2);
  ASSERT_EQ(rt().activeScene()->name(), "MainMenuVorn1");
  session().frame();
  expectCoinLabels("300");
}

// A later start (back from a level in the same run, or a relaunch) keeps the balance it finds.
TEST_F(MainMenuTest, LaterStartsKeepTheBalanceAndOfferVehicleSelection) {
  struct Case {
    const char* name;
    // The restart steps receive the fixture because the lambdas capture nothing. Through this
    // reference they can use the public members of MenuTest, but not the protected helpers of
    // MainMenuTest.
    std::function<void(MainMenuTest&)> restart;
  };
  const Case cases[] = {
      {"reload in the same run",
       [](MainMenuTest& t) {
         // The same session goes on, so its store object and clock are kept. The two frames let
         // the reloaded menu run before its buttons are read.
         t.rt().loadScene("MainMenuVorn1");
         t.session().frame();
         t.session().frame();
       }},
      {"relaunch",
       [](MainMenuTest& t) {
         // Calling open again destroys the running session before building a new one on the same
         // data directory, so the balance has to come back from disk. The fixture resets
         // class-wide state in SetUp and TearDown, not here.
         t.open();
         t.startIn("MainMenuVorn1");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshInstall();
    open();
    startIn("MainMenuVorn1");
    // Replaces the 300 granted by the first start. A second grant would then show up, as 300 if it
    // replaced the balance or 1534 if it added to it.
    store().setInt("TotalCash", 1234);
    c.restart(*this);
    expectReturningPlayerButtons();
    session().frame();
    expectCoinLabels("1234");
    EXPECT_EQ(store().getInt("RewardCoins"), 1);
    EXPECT_EQ(store().getInt("StartButtonOnce"), 1);
  }
}

TEST_F(MainMenuTest, StartingCoinsDependOnlyOnTheGrantFlag) {
  struct Case {
    // An empty optional means the key is not written at all, which keeps a missing flag apart from
    // a stored 0.
    std::optional<int> totalCash, rewardCoins;
    const char* shown;
  };
  // With 50 stored, a missing or zero flag gives 300 and a flag of 1 leaves 50. With the flag at 1
  // and no balance, the label reads 0, so the missing balance does not trigger a grant.
  const Case cases[] = {
      {50, std::nullopt, "300"},  // replaced, not added to
      {50, 0, "300"},
      {50, 1, "50"},
      {std::nullopt, 1, "0"},
      {-7, 1, "-7"},  // an edited save shows as it is, sign included
      {2147483647, 1, "2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    freshInstall();
    // The store belongs to the session, so the session must be open before keys are written.
    // startIn then uses this session instead of opening another.
    open();
    if (c.totalCash) store().setInt("TotalCash", *c.totalCash);
    if (c.rewardCoins) store().setInt("RewardCoins", *c.rewardCoins);
    startIn("MainMenuVorn1");
    session().frame();
    expectCoinLabels(c.shown);
    // Holds for each row: a grant raises the flag to 1, and a flag already at 1 stays.
    EXPECT_EQ(store().getInt("RewardCoins"), 1);
  }
}

TEST_F(MainMenuTest, CoinLabelsFollowTheBalanceFromTheNextFrame) {
  startIn("MainMenuVorn1");
  store().setInt("TotalCash", 777);
  // No frame has run since the write, so the old text must still be there. The labels are
  // refreshed by the frame, not by the store.
  expectCoinLabels("300");
  session().frame();
  expectCoinLabels("777");
}

// A level left from its pause screen hands over a stopped clock and a silent listener.
TEST_F(MainMenuTest, EnteringFromAPausedLevelRestoresTimeAndSound) {
  startIn("SplashVorn1");
  // The clock is stopped before the load is requested, so the change of scene must also go through
  // while game time stands still.
  rt().clock().setTimeScale(0);
  rt().setListenerVolume(0);
  rt().loadScene("MainMenuVorn1");
  session().frame();
  session().frame();
  EXPECT_EQ(rt().activeScene()->name(), "MainMenuVorn1");
  EXPECT_EQ(rt().clock().timeScale(), 1.0);
  EXPECT_EQ(rt().listenerVolume(), 1.0f);
}

TEST_F(MainMenuTest, StartShowsTheTopBannersAndHidesABottomLeftOne) {
  GameSession& s = startIn("MainMenuVorn1");
  session().frame();
  EXPECT_FALSE(s.ads().bannerAt(adsdk::AdPosition::BottomLeft)) << "none is created by the menu";
  // Puts a bottom left banner up so that the second start of the menu has something to hide. The
  // first start left that position empty.
  AdsManager::instance->showAdMobRectangleBannerBottomLeft();
  rt().loadScene("MainMenuVorn1");
  s.run(0.1);
  EXPECT_EQ(s.ads().bannerAt(adsdk::AdPosition::TopLeft)->state, adsdk::BannerStatus::Shown);
  EXPECT_EQ(s.ads().bannerAt(adsdk::AdPosition::TopRight)->state, adsdk::BannerStatus::Shown);
  // The banner is hidden, not destroyed: bannerAt still returns it, with its state changed.
  EXPECT_EQ(s.ads().bannerAt(adsdk::AdPosition::BottomLeft)->state, adsdk::BannerStatus::Hidden);
}

// Everything a player could see or the next run could read, to show that a handler left it alone.
std::string observable(GameSession& s) {
  // Joins the scene name, the store as JSON, one digit per object for its own active flag, and the
  // opened links. An object added or removed changes the number of digits, so that shows as well.
  std::string out = s.runtime().activeScene()->name() + "|" + s.store().dumpJson() + "|";
  for (Scene* sc : s.runtime().scenes())
    sc->forEachObject([&](SceneObject& o) { out += o.activeSelf() ? '1' : '0'; });
  for (auto& url : s.runtime().app().openedUrls()) out += "|" + url;
  return out;
}

TEST_F(MainMenuTest, ExitSettingAndPlayChangeNothingByThemselves) {
  for (const char* handler : {"Exit", "Setting", "PLayButtonMainMenu"}) {
    SCOPED_TRACE(handler);
    freshInstall();
    GameSession& s = startIn("MainMenuVorn1");
    s.run(6);  // the interstitial preloads have come back
    // Taken after the six seconds, so whatever start-up itself changes is already in the snapshot
    // and is not blamed on the handler.
    const std::string before = observable(s);
    // Calls the one handler by name instead of clicking, so anything else wired to the same button
    // stays out of the comparison.
    callHandler("MainMenu_Vorn_Kx", handler);
    s.frame();
    s.ads().closeShownAd();  // the play button's interstitial; frame work stands still under it
    s.run(0.5);
    EXPECT_EQ(observable(s), before);
    EXPECT_FALSE(rt().loadPending());
  }
}

TEST_F(MainMenuTest, PlayButtonAsksForAnInterstitial) {
  GameSession& s = startIn("MainMenuVorn1");
  s.run(6);
  callHandler("MainMenu_Vorn_Kx", "PLayButtonMainMenu");
  s.frame();
  ASSERT_TRUE(s.ads().shownAd());
  EXPECT_EQ(s.ads().shownAd()->format, adsdk::AdFormat::Interstitial);
}

TEST_F(MainMenuTest, EachLinkButtonOpensItsOwnLink) {
  struct Case {
    const char* button;
    // A pointer to member lets the table name the field, and the address is then read from the
    // live menu. The test holds no copy of the links.
    std::string MainMenu_Vorn_Kx::*link;
  };
  using M = MainMenu_Vorn_Kx;
  const Case cases[] = {
      {"MainMenuScreen/RateUsBtn", &M::RateUsUrl},
      {"MainMenuScreen/PrivacyBtn", &M::PrivacyUrl},
      {"MainMenuScreen/MoreGamesBtn", &M::MoreGamesUrl},
      {"MainMenuScreen/PromoStrip/PromoABtn", &M::PromoAUrl},
      {"MainMenuScreen/PromoStrip/PromoBBtn", &M::PromoBUrl},
      {"MainMenuScreen/PromoStrip/PromoCBtn", &M::PromoCUrl},
      {"MainMenuScreen/PromoStrip/PromoDBtn", &M::PromoDUrl},
  };
  startIn("MainMenuVorn1");
  auto& menu = live<M>();
  std::map<std::string, int> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const std::string& url = menu.*c.link;
    EXPECT_TRUE(isOpenableUrl(url)) << url;
    // A new map entry starts at 0, so the first use of a link counts 1. A second button with the
    // same link counts 2 and fails.
    EXPECT_EQ(++seen[url], 1) << "two buttons share " << url;
    size_t before = rt().app().openedUrls().size();
    click(c.button);
    // Exactly one more link than before: a button that opens two, or none, fails before the last
    // one is compared.
    ASSERT_EQ(rt().app().openedUrls().size(), before + 1);
    EXPECT_EQ(rt().app().openedUrls().back(), url);
  }
}

TEST_F(MainMenuTest, MusicButtonsPauseAndResumeTheBackgroundMusic) {
  startIn("MainMenuVorn1");
  SoundSource& music = *live<MainMenu_Vorn_Kx>().bgaudio;
  ASSERT_TRUE(music.isPlaying());
  int plays = music.playCount();
  // click insists that the button is active, so the second click below works only if this one has
  // brought MusicOnBtn up.
  click("MainMenuScreen/MusicOffBtn");
  EXPECT_FALSE(music.isPlaying());
  EXPECT_TRUE(visible("MainMenuScreen/MusicOnBtn"));
  click("MainMenuScreen/MusicOnBtn");
  EXPECT_TRUE(music.isPlaying());
  // Resuming counts as one more play, while the pause before it added none.
  EXPECT_EQ(music.playCount(), plays + 1);
  EXPECT_TRUE(visible("MainMenuScreen/MusicOffBtn"));
}

// Quitting from the exit dialog must not lose a save made just before, even when the process
// ends without any orderly shutdown (the store writes through; nothing waits for the exit).
TEST_F(MainMenuTest, YesQuitsAndEverySaveIsAlreadyOnDisk) {
  // The child plays and exits while the parent opens no session of its own. Both use the data
  // directory the fixture made before the fork.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int status = 3;
    {
      GameSession& s = open();
      s.start("MainMenuVorn1");
      s.frame();
      store().setString("name", "Quitter");
      click("MainMenuScreen/TopBar/ExitBtn");
      // If the dialog did not open, Yes is not pressed, the frame reports that the game goes on,
      // and the child exits with 4.
      if (visible("MainMenuScreen/ExitDialog")) click("MainMenuScreen/ExitDialog/Box/YesBtn");
      status = s.frame() ? 4 : 0;  // false: the game asked to quit
      std::_Exit(status);          // no destructors, no checkpoint
    }
  }
  int status = 0;
  // Waiting first guarantees that the child has ended before the parent opens the store it wrote.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "4: Yes did not quit";
  auto reopened = PrefStore::open(dataDir());
  EXPECT_EQ(reopened->getString("name"), "Quitter");
  EXPECT_EQ(reopened->getInt("TotalCash"), 300);
  EXPECT_EQ(reopened->getInt("StartButtonOnce"), 1);
}

}  // namespace
}  // namespace vorn::testing
