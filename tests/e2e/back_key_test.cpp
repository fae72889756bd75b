// The back key (Escape, the phone's back key) on every screen: it acts on the top-most open panel
// or screen only, pressing that layer's back or close button, and does nothing where the layer
// has none.
#include "engine/platform/ui_router.h"
#include "engine/render/ui_layout.h"
#include "screen_states.h"

namespace vorn::testing {
namespace {

class BackKeyTest : public ScreenStateTest {
 public:
  bool pressBack() {
    UiRouter router;
    bool took = router.back(render::layoutUi(rt().scenes(), 1280, 720), &session().ads());
    session().frame();
    return took;
  }
};

TEST_F(BackKeyTest, EscapeActsOnTheTopMostScreenOnly) {
  using Check = std::function<void(BackKeyTest&)>;
  const Check nothing;  // every active flag and the time scale as they were
  const std::map<std::string, Check> expected = {
      {"menu", [](BackKeyTest& t) { EXPECT_TRUE(t.visible("MainMenuScreen/ExitDialog")); }},
      {"settings open",
       [](BackKeyTest& t) {
         EXPECT_FALSE(t.visible("MainMenuScreen/SettingsPanel"));
         EXPECT_FALSE(t.visible("MainMenuScreen/ExitDialog"));
       }},
      {"exit dialog",
       [](BackKeyTest& t) {
         EXPECT_FALSE(t.visible("MainMenuScreen/ExitDialog"));
         EXPECT_TRUE(t.visible("MainMenuScreen"));
       }},
      {"profile",
       [](BackKeyTest& t) {
         EXPECT_FALSE(t.visible("ProfileScreen"));
         EXPECT_TRUE(t.visible("MainMenuScreen"));
       }},
      {"level select",
       [](BackKeyTest& t) {
         EXPECT_FALSE(t.visible("LevelSelectScreen"));
         EXPECT_TRUE(t.visible("MainMenuScreen"));
       }},
      {"level select loading", nothing},
      {"garage",
       [](BackKeyTest& t) {
         t.session().frame();  // the garage's way back loads the hub again
         EXPECT_EQ(t.rt().activeScene()->name(), "Mainmenu");
         EXPECT_FALSE(t.visible("GarageScreen"));
         EXPECT_TRUE(t.visible("MainMenuScreen"));
       }},
      {"garage coin packs",
       [](BackKeyTest& t) {
         EXPECT_FALSE(t.visible("GarageScreen/Canvas/CoinPackPanel"));
         EXPECT_TRUE(t.visible("GarageScreen"));
       }},
      {"garage flag shop",
       [](BackKeyTest& t) {
         EXPECT_FALSE(t.visible("GarageScreen/Canvas/FlagPanel"));
         EXPECT_TRUE(t.visible("GarageScreen"));
       }},
      {"garage paint shop",
       [](BackKeyTest& t) {
         EXPECT_FALSE(t.visible("GarageScreen/Canvas/BodyPanel1"));
         EXPECT_TRUE(t.visible("GarageScreen"));
       }},
      {"garage rim shop",
       [](BackKeyTest& t) {
         EXPECT_FALSE(t.visible("GarageScreen/Canvas/RimPanel1"));
         EXPECT_TRUE(t.visible("GarageScreen"));
       }},
      {"garage horn shop",
       [](BackKeyTest& t) {
         EXPECT_FALSE(t.visible("GarageScreen/Canvas/HornPanel"));
         EXPECT_TRUE(t.visible("GarageScreen"));
       }},
      {"garage not enough coins",
       [](BackKeyTest& t) {
         EXPECT_FALSE(t.visible("GarageScreen/Canvas/NotEnoughCoins"));
         EXPECT_TRUE(t.visible("GarageScreen"));
       }},
      {"level playing",
       [](BackKeyTest& t) {
         EXPECT_TRUE(t.visible("Canvas/Panels/Pause"));
         EXPECT_EQ(t.timeScale(), 0);
       }},
      {"level paused",
       [](BackKeyTest& t) {
         EXPECT_FALSE(t.visible("Canvas/Panels/Pause"));
         EXPECT_EQ(t.timeScale(), 1);
       }},
      // No way back from these: above all, not the pause button under the panel, whose Resume
      // would let the level run on beneath it.
      {"level complete", nothing},
      {"level complete, perfect", nothing},
      {"level failed", nothing},
      {"level loading", nothing},
  };
  ASSERT_EQ(expected.size(), states().size());
  for (const State& s : states()) {
    SCOPED_TRACE(s.name);
    s.enter(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(session().ads().fullScreenAdShowing());
    const auto before = snapshot();
    const bool took = pressBack();
    const Check& check = expected.at(s.name);
    if (check) {
      EXPECT_TRUE(took);
      check(*this);
    } else {
      EXPECT_FALSE(took);
      EXPECT_EQ(snapshot(), before);
      EXPECT_FALSE(session().ads().fullScreenAdShowing()) << "no interstitial was asked for";
    }
  }
}

}  // namespace
}  // namespace vorn::testing
