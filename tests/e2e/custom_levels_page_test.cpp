// The level select's page of the player's own levels, on the real hub and gameplay scenes: a
// proven level is offered with its record and plays in the gameplay scene, an unproven one is
// shown but not offered, and a run of one leaves the ten levels' saves alone.
#include "app/editor/screen_custom_page.h"
#include "content/editor/custom_levels.h"
#include "content/editor/level_codec.h"
#include "screen_states.h"

namespace vorn::testing {
namespace {

class CustomLevelsPageTest : public ScreenStateTest {
 public:
  void TearDown() override {
    CustomLevelsPage::ReturnToLevels = false;
    ScreenStateTest::TearDown();
  }
  // A flat level saved as `name`, proven by one finishing run when `proven`.
  void makeLevel(const std::string& name, bool proven) {
    CustomLevels levels(session().store().filePath().parent_path(), rt().assetDir());
    EditLevel level = EditLevel::flat(128, 256, Biome::Canyon);
    ASSERT_EQ(levels.save(name, level.data()), "");
    start_ = level.data().start.at;
    if (!proven) return;
    ProofResult proof;
    proof.levelHash = levelHash(encodeLevel(level.data(), name));
    VehicleRun run;
    run.end = RunEnd::Finished;
    run.runMs = 20000;
    proof.runs.push_back(run);
    completeProof(proof, 0, 0);
    ASSERT_EQ(levels.keepProof(name, proof), "");
  }
  std::string text(const std::string& path) { return obj(path).getComponent<TextLabel>()->text; }
  Button& button(const std::string& path) { return *obj(path).getComponent<Button>(); }
  Vec2 start_;  // of the last level made
};

TEST_F(CustomLevelsPageTest, OnlyProvenLevelsArePlayedAndTheirRunsKeepTheirOwnRecords) {
  hub("LevelSelectScreen");
  makeLevel("Draft", false);
  makeLevel("Canyon Run", true);
  const Vec2 start = start_;
  click("LevelSelectScreen/MyLevelsBtn");
  const std::string entries = "LevelSelectScreen/CustomPage/Entries/";
  ASSERT_TRUE(visible(entries + "Entry1"));
  ASSERT_TRUE(visible(entries + "Entry2"));
  EXPECT_FALSE(visible(entries + "Entry3"));
  EXPECT_EQ(text(entries + "Entry1/Name"), "Canyon Run");
  EXPECT_EQ(text(entries + "Entry1/Best"), "Not finished yet");
  EXPECT_TRUE(button(entries + "Entry1").interactable);
  EXPECT_EQ(text(entries + "Entry2/Name"), "Draft");
  EXPECT_EQ(text(entries + "Entry2/Best"), "Not checked yet");
  EXPECT_FALSE(button(entries + "Entry2").interactable) << "an unproven level is not offered";

  session().store().setInt("CountdownOff", 1);
  session().store().setInt("TotalCash", 700);
  click(entries + "Entry1");
  for (int f = 0; f < 120 && rt().activeScene()->name() != "GamePlayVorn1"; ++f) settle();
  ASSERT_EQ(rt().activeScene()->name(), "GamePlayVorn1");
  // The custom level stands in the first level's place: its ground is the custom one's.
  EXPECT_TRUE(visible("Level1"));
  EXPECT_NEAR(obj("Level1/Start").position().x, start.x, 0.01f);
  EXPECT_NEAR(obj("Level1/Start").position().z, start.y, 0.01f) << "not the first level's start";
  session().drive().setMode(DriveControl::Mode::Autopilot);
  for (int f = 0; f < 60 * 60 && !visible("Canvas/Panels/Complete"); ++f) session().frame();
  ASSERT_TRUE(visible("Canvas/Panels/Complete")) << "the autopilot finishes the flat level";
  click("Canvas/Panels/Complete/HomeButton");
  for (int f = 0; f < 600 && rt().activeScene()->name() != "MainMenuVorn1"; ++f) settle();
  ASSERT_EQ(rt().activeScene()->name(), "MainMenuVorn1");
  EXPECT_TRUE(visible("LevelSelectScreen")) << "back where the run was chosen";

  // The first level's keys and the coins are as they were; the custom level has its record.
  for (const char* key : {"Level0", "BestTime0", "Medal0"})
    EXPECT_FALSE(session().store().hasKey(key)) << key;
  EXPECT_EQ(session().store().getInt("TotalCash"), 700);
  click("LevelSelectScreen/MyLevelsBtn");
  EXPECT_NE(text(entries + "Entry1/Best").find("Best "), std::string::npos)
      << text(entries + "Entry1/Best");
  EXPECT_NE(text(entries + "Entry1/Medal"), "");
}

}  // namespace
}  // namespace vorn::testing
