// The level select: which entries open, the progression layout of the hub scene, and the timed
// load of the gameplay scene.
#include <map>
#include <string>

#include "engine/base/log.h"
#include "menu_fixture.h"
#include "menus/levels_vorn_kx.h"

namespace vorn::testing {
namespace {

class LevelSelectTest : public MenuTest {
 protected:
  // Opens the hub with `levelKeys` stored and shows the level select, which starts it.
  Levels_Vorn_Kx& showLevelSelect(const std::map<std::string, int>& levelKeys,
                                  adsdk::FillMode fill = adsdk::FillMode::Fill) {
    open(fill);
    for (auto& [k, v] : levelKeys) store().setInt(k, v);
    startIn("MainMenuVorn1");
    obj("MainMenuScreen").setActive(false);
    obj("LevelSelectScreen").setActive(true);
    session().frame();
    return live<Levels_Vorn_Kx>();
  }
  static bool isOpen(SceneObject& entry) {
    return entry.getComponent<Button>()->interactable && !entry.child(0)->activeSelf() &&
           entry.child(1)->activeSelf();
  }
  static bool isAsTheSceneMadeIt(SceneObject& entry) {
    return !entry.getComponent<Button>()->interactable && entry.child(0)->activeSelf() &&
           !entry.child(1)->activeSelf();
  }
};

TEST_F(LevelSelectTest, OnlyAStoredOneOpensAnEntry) {
  struct Case {
    const char* name;
    std::map<std::string, int> keys;
    std::string open;  // entry i open when open[i] == 'x'
  };
  const Case cases[] = {
      {"fresh store", {}, "........."},
      {"0 and 2 completed", {{"Level0", 1}, {"Level2", 1}}, "x.x......"},
      {"other values", {{"Level3", 2}, {"Level4", -1}, {"Level5", 0}}, "........."},
      {"every level",
       {{"Level0", 1},
        {"Level1", 1},
        {"Level2", 1},
        {"Level3", 1},
        {"Level4", 1},
        {"Level5", 1},
        {"Level6", 1},
        {"Level7", 1},
        {"Level8", 1},
        {"Level9", 1}},
       "xxxxxxxxx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshInstall();
    auto& levels = showLevelSelect(c.keys);
    ASSERT_EQ(levels.LevelButton.size(), c.open.size());
    for (size_t i = 0; i < c.open.size(); ++i) {
      SceneObject& entry = *levels.LevelButton[i];
      if (c.open[i] == 'x')
        EXPECT_TRUE(isOpen(entry)) << "entry " << i;
      else
        EXPECT_TRUE(isAsTheSceneMadeIt(entry)) << "entry " << i;
    }
    EXPECT_TRUE(obj("LevelSelectScreen/Grid/Level1").getComponent<Button>()->interactable);
  }
}

// Each level's own button shows its best time and best medal once it has them; a save from before
// medals shows the time alone, and an edited medal value outside the three shows none.
TEST_F(LevelSelectTest, ButtonsShowEachLevelsBestTimeAndMedal) {
  auto& levels = showLevelSelect({{"Level0", 1},
                                  {"Level1", 1},
                                  {"Level2", 1},
                                  {"BestTime0", 53780},
                                  {"Medal0", 3},
                                  {"BestTime1", 83360},
                                  {"BestTime2", 61000},
                                  {"Medal2", 1},
                                  {"BestTime3", -5},
                                  {"Medal3", 7}});
  ASSERT_EQ(levels.BestTimes.size(), 10u);
  ASSERT_EQ(levels.Medals.size(), 10u);
  struct Want {
    const char* time;  // nullptr: hidden
    const char* medal;
  };
  const Want want[] = {{"0:53.78", "Gold"},
                       {"1:23.36", nullptr},
                       {"1:01.00", "Bronze"},
                       {nullptr, nullptr},
                       {nullptr, nullptr}};
  for (size_t k = 0; k < std::size(want); ++k) {
    SCOPED_TRACE("level index " + std::to_string(k));
    // On the button that plays level k.
    const std::string button = "LevelSelectScreen/Grid/Level" + std::to_string(k + 1);
    EXPECT_EQ(&levels.BestTimes[k]->object(), &obj(button + "/Best"));
    EXPECT_EQ(&levels.Medals[k]->object(), &obj(button + "/Medal"));
    EXPECT_EQ(obj(button + "/Best").activeInHierarchy(), want[k].time != nullptr);
    if (want[k].time) {
      EXPECT_EQ(levels.BestTimes[k]->text, want[k].time);
    }
    EXPECT_EQ(obj(button + "/Medal").activeInHierarchy(), want[k].medal != nullptr);
    if (want[k].medal) {
      EXPECT_EQ(levels.Medals[k]->text, want[k].medal);
    }
  }
}

// Keys past the last entry have no button to open: they must not be read as if they had.
TEST_F(LevelSelectTest, KeysBeyondTheLastEntryAreIgnored) {
  LogCapture log;
  std::map<std::string, int> keys;
  for (int k = 9; k < 40; ++k) keys["Level" + std::to_string(k)] = 1;
  auto& levels = showLevelSelect(keys);
  for (SceneObject* entry : levels.LevelButton) EXPECT_TRUE(isAsTheSceneMadeIt(*entry));
  EXPECT_FALSE(log.contains("Levels_Vorn_Kx"));
}

// Finishing level k writes "Level" + k; the entry that key opens must be the way into level k+1.
TEST_F(LevelSelectTest, FinishingALevelOpensTheNextOne) {
  for (int k = 0; k <= 8; ++k) {
    SCOPED_TRACE("finished level index " + std::to_string(k));
    freshInstall();
    auto& levels = showLevelSelect({{"Level" + std::to_string(k), 1}}, adsdk::FillMode::None);
    SceneObject& entry = *levels.LevelButton[k];
    ASSERT_TRUE(isOpen(entry));
    ASSERT_TRUE(entry.getComponent<Button>()->click());
    EXPECT_EQ(Levels_Vorn_Kx::LevelNo, k + 1);
  }
  freshInstall();
  showLevelSelect({}, adsdk::FillMode::None);
  click("LevelSelectScreen/Grid/Level1");
  EXPECT_EQ(Levels_Vorn_Kx::LevelNo, 0) << "the first level is always open";
}

TEST_F(LevelSelectTest, StartingTheScreenRunsTimeAgain) {
  open();
  startIn("MainMenuVorn1");
  rt().clock().setTimeScale(0);
  obj("LevelSelectScreen").setActive(true);
  session().frame();
  EXPECT_EQ(rt().clock().timeScale(), 1.0);
}

TEST_F(LevelSelectTest, SelectLevelShowsLoadingAndLoadsTheGameplaySceneFourSecondsLater) {
  showLevelSelect({}, adsdk::FillMode::None);
  Levels_Vorn_Kx::LevelNo = 7;
  const std::string saved = store().dumpJson();
  click("LevelSelectScreen/Grid/Level1");
  EXPECT_EQ(Levels_Vorn_Kx::LevelNo, 0);
  EXPECT_TRUE(visible("LevelSelectScreen/LoadingPanel"));
  EXPECT_EQ(store().dumpJson(), saved) << "the choice is never saved";
  session().run(3.95);
  EXPECT_EQ(sceneName(), "MainMenuVorn1");
  session().run(0.1);
  EXPECT_EQ(sceneName(), "GamePlayVorn1");
  EXPECT_EQ(Levels_Vorn_Kx::LevelNo, 0);
}

TEST_F(LevelSelectTest, LoadingShowsBannersAtOnceAndAnInterstitialAfterOneSecond) {
  showLevelSelect({});
  GameSession& s = session();
  s.run(6);  // the interstitial preloads have come back
  callHandler("Levels_Vorn_Kx", "SelectLevel", 2);
  s.frame();
  for (auto pos :
       {adsdk::AdPosition::BottomLeft, adsdk::AdPosition::TopLeft, adsdk::AdPosition::TopRight})
    EXPECT_TRUE(s.ads().bannerAt(pos)) << static_cast<int>(pos);
  EXPECT_EQ(s.ads().bannerAt(adsdk::AdPosition::BottomLeft)->size.height, 250)
      << "the medium rectangle";
  s.run(0.9);
  EXPECT_FALSE(s.ads().shownAd());
  s.run(0.15);
  ASSERT_TRUE(s.ads().shownAd());
  EXPECT_EQ(s.ads().shownAd()->format, adsdk::AdFormat::Interstitial);
  // Under the ad the game stands still; after it the remaining three seconds run.
  s.run(10);
  EXPECT_EQ(sceneName(), "MainMenuVorn1");
  s.ads().closeShownAd();
  s.run(2.9);
  EXPECT_EQ(sceneName(), "MainMenuVorn1");
  s.run(0.2);
  EXPECT_EQ(sceneName(), "GamePlayVorn1");
  EXPECT_EQ(Levels_Vorn_Kx::LevelNo, 2);
}

// A second pick while loading is not refused: the later number wins, the earlier timer loads.
TEST_F(LevelSelectTest, TwoPicksInARowPlayTheLaterAtTheFirstOnesTime) {
  showLevelSelect({}, adsdk::FillMode::None);
  callHandler("Levels_Vorn_Kx", "SelectLevel", 3);
  session().run(1.5);
  callHandler("Levels_Vorn_Kx", "SelectLevel", 5);
  EXPECT_EQ(Levels_Vorn_Kx::LevelNo, 5);
  session().run(2.45);
  EXPECT_EQ(sceneName(), "MainMenuVorn1");
  session().run(0.1);
  EXPECT_EQ(sceneName(), "GamePlayVorn1");
  EXPECT_EQ(Levels_Vorn_Kx::LevelNo, 5);
  session().run(2);
  EXPECT_EQ(sceneName(), "GamePlayVorn1") << "the second timer died with the hub";
}

TEST_F(LevelSelectTest, SelectLevelTakesTheNumberUnchecked) {
  showLevelSelect({}, adsdk::FillMode::None);
  callHandler("Levels_Vorn_Kx", "SelectLevel", 42);
  EXPECT_EQ(Levels_Vorn_Kx::LevelNo, 42);
  callHandler("Levels_Vorn_Kx", "SelectLevel", -1);
  EXPECT_EQ(Levels_Vorn_Kx::LevelNo, -1);
}

}  // namespace
}  // namespace vorn::testing
