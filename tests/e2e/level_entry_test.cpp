// Entering a level from the level select: the moment the level's scene is loaded, before its
// first frame, it is already set up, so that nothing (a frame held by a full-screen ad, a
// screenshot) can show its HUD over a world without a camera, or the loading screen's banner.
#include "screen_states.h"

namespace vorn::testing {
namespace {

class LevelEntryTest : public ScreenStateTest {};

TEST_F(LevelEntryTest, TheLevelIsSetUpTheMomentItsSceneIsLoaded) {
  hub("LevelSelectScreen");
  call("Levels_Vorn_Kx", "SelectLevel", 0);
  for (int f = 0; f < 10 * 60 && rt().activeScene()->name() == "MainMenuVorn1"; ++f) {
    session().frame();
    if (session().ads().fullScreenAdShowing()) session().ads().closeShownAd();
  }
  ASSERT_EQ(rt().activeScene()->name(), "GamePlayVorn1");
  EXPECT_TRUE(visible("Truck0/FollowCamera")) << "the world has its camera";
  EXPECT_TRUE(visible("Level1"));
  EXPECT_TRUE(visible("Canvas/Hud/LevelNumber/Level1"));
  bool loadingBanner = false;
  for (const adsdk::BannerState& b : session().ads().banners())
    loadingBanner = loadingBanner || (b.position == adsdk::AdPosition::BottomLeft &&
                                      b.state == adsdk::BannerStatus::Shown);
  EXPECT_FALSE(loadingBanner) << "the loading screen's rectangle banner is gone";
}

}  // namespace
}  // namespace vorn::testing
