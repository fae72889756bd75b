// Input through the window's SDL events: buttons, text entry, the back key, mouse drags as
// touch 0 with deltas, keyboard driving, and the full-screen ad's close button.
#include <gtest/gtest.h>

#include "engine/adsdk/adsdk.h"
#include "tests/engine/render/window_fixture.h"

namespace vorn::test {
namespace {

class WindowInputTest : public WindowTest {};

TEST_F(WindowInputTest, ClickRunsHandlerOnlyForInteractableButtonReleasedOnIt) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_ui.json");
  click(100, 660);  // Go
  EXPECT_EQ(counter().hits, 1);
  click(1160, 660);  // Locked
  EXPECT_EQ(counter().hits, 1);

  // Held down: drawn pressed; released away from the button: no click.
  mouseButton(true, 100, 660);
  frames(1);
  EXPECT_TRUE(find("Canvas/Go")->getComponent<Button>()->pressed);
  mouseMove(400, 400, 300, -260);
  frames(1);
  EXPECT_FALSE(find("Canvas/Go")->getComponent<Button>()->pressed);
  mouseButton(false, 400, 400);
  frames(1);
  EXPECT_EQ(counter().hits, 1);

  // A button made non-interactable while the game runs stops taking clicks.
  find("Canvas/Go")->getComponent<Button>()->interactable = false;
  click(100, 660);
  EXPECT_EQ(counter().hits, 1);
}

TEST_F(WindowInputTest, MouseDragIsTouchZeroWithDeltasYUp) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_ui.json");
  const Input& in = rt_->input();
  mouseButton(true, 600, 300);
  frames(1);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.getTouch(0).fingerId, 0);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
  EXPECT_FALSE(in.pointerOverUi());

  mouseMove(630, 280, 30, -20);
  mouseMove(640, 270, 10, -10);
  frames(1);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(in.getTouch(0).deltaPosition.x, 40);
  EXPECT_FLOAT_EQ(in.getTouch(0).deltaPosition.y, 30);  // the mouse went up the screen
  EXPECT_FLOAT_EQ(in.getTouch(0).position.y, 720 - 270);

  frames(1);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
  EXPECT_FLOAT_EQ(in.getTouch(0).deltaPosition.x, 0);

  mouseButton(false, 640, 270);
  frames(1);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
  frames(1);
  EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(WindowInputTest, DragStartedOnUiIsNoTouch) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_ui.json");
  const Input& in = rt_->input();
  mouseButton(true, 100, 60);  // on the panel (an image, no button)
  frames(1);
  mouseMove(300, 100, 200, 40);
  frames(1);
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_TRUE(in.pointerOverUi());
  mouseButton(false, 300, 100);
  frames(2);
  EXPECT_FALSE(in.pointerOverUi());
}

TEST_F(WindowInputTest, TypingIntoEntryHonoursLimitAndEnterEndsEdit) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_ui.json");
  TextEntry& entry = *find("Canvas/Entry")->getComponent<TextEntry>();
  typeText("x");  // nothing is focused yet: ignored
  frames(1);
  EXPECT_EQ(entry.text, "");
  click(1140, 50);
  EXPECT_TRUE(entry.focused);
  typeText("Jörg");
  typeText("ens");
  frames(1);
  EXPECT_EQ(entry.text, "Jörge");  // five characters, the ö being one
  key(SDL_SCANCODE_BACKSPACE, true);
  key(SDL_SCANCODE_BACKSPACE, false);
  key(SDL_SCANCODE_W, true);  // types, does not drive
  frames(1);
  EXPECT_EQ(entry.text, "Jörg");
  EXPECT_EQ(find("Canvas/Entry/Label")->getComponent<TextLabel>()->text, "Jörg");
  EXPECT_FLOAT_EQ(rt_->input().vehicle().throttle, 0);
  EXPECT_EQ(counter().edits, 0);
  key(SDL_SCANCODE_RETURN, true);
  frames(1);
  EXPECT_FALSE(entry.focused);
  EXPECT_EQ(counter().edits, 1);
  Picture p = shot("entry.png");
  EXPECT_TRUE(p.ok());
}

TEST_F(WindowInputTest, EscapeClicksVisibleBackButton) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_ui.json");
  SceneObject* go = find("Canvas/Go");
  go->setTag("Escape");
  key(SDL_SCANCODE_ESCAPE, true);
  key(SDL_SCANCODE_ESCAPE, false);
  frames(1);
  EXPECT_EQ(counter().hits, 1);
  go->setActive(false);
  key(SDL_SCANCODE_ESCAPE, true);
  key(SDL_SCANCODE_ESCAPE, false);
  frames(1);
  EXPECT_EQ(counter().hits, 1) << "a hidden back button was clicked";
}

// F12 saves into the folder it was given (made on the first picture), and a resize or a switch to
// fullscreen is reported once, so that the game can open its window as the player left it.
TEST_F(WindowInputTest, F12SavesIntoItsFolderAndSizeAndFullscreenAreReported) {
  const std::filesystem::path dir = outputDir() / "f12_saves" / "screenshots";
  std::filesystem::remove_all(dir.parent_path());
  screenshotDir_ = dir.string();
  VORN_OPEN_WINDOW("scenes/fixtures/render_ui.json");
  EXPECT_TRUE(placements_.empty()) << "nothing changed yet";
  key(SDL_SCANCODE_F12, true);
  key(SDL_SCANCODE_F12, false);
  frames(2);
  int pictures = 0;
  if (std::filesystem::is_directory(dir))
    for (const auto& f : std::filesystem::directory_iterator(dir))
      pictures += f.path().extension() == ".png" && Picture(f.path().string()).ok();
  EXPECT_EQ(pictures, 1);

  window_->setSize(900, 500);
  frames(2);
  ASSERT_EQ(placements_.size(), 1u);
  EXPECT_EQ(placements_[0], (WindowPlacement{900, 500, false}));
  window_->toggleFullscreen();
  frames(2);
  ASSERT_EQ(placements_.size(), 2u);
  EXPECT_EQ(placements_[1], (WindowPlacement{900, 500, true})) << "the windowed size is kept";
}

TEST_F(WindowInputTest, KeysDriveAndFallQuietForScripts) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_ui.json");
  Input& in = rt_->input();
  key(SDL_SCANCODE_UP, true);
  key(SDL_SCANCODE_A, true);
  frames(1);
  EXPECT_FLOAT_EQ(in.vehicle().throttle, 1);
  EXPECT_FLOAT_EQ(in.vehicle().steer, -1);
  key(SDL_SCANCODE_UP, false);
  key(SDL_SCANCODE_A, false);
  key(SDL_SCANCODE_SPACE, true);
  frames(1);
  EXPECT_FLOAT_EQ(in.vehicle().throttle, 0);
  EXPECT_FLOAT_EQ(in.vehicle().brake, 1);
  key(SDL_SCANCODE_SPACE, false);
  frames(1);
  EXPECT_EQ(in.vehicle(), VehicleControls{});
  // With the player's keys quiet, values set between frames (a script's) stand.
  in.setVehicle({0, 0, 1});
  frames(1);
  EXPECT_FLOAT_EQ(in.vehicle().steer, 1);
}

TEST_F(WindowInputTest, FullScreenAdCoversUiAndClosesFromItsButton) {
  adsdk::AdSdkSettings settings;
  settings.latency = 0;
  adsdk::AdSdk sdk(settings);
  adsdk::AdSdk::setCurrent(&sdk);
  VORN_OPEN_WINDOW("scenes/fixtures/render_ui.json");
  adsdk::InterstitialAd ad{std::string(adsdk::testInterstitialAdUnitId)};
  ad.loadAd({});
  sdk.advance(0.1);
  ASSERT_TRUE(ad.isLoaded());
  ad.show();
  sdk.advance(0);
  ASSERT_TRUE(sdk.fullScreenAdShowing());
  frames(1);
  Picture p = shot("interstitial.png");
  EXPECT_FALSE(near(p.at(640, 360), {255, 0, 0})) << "the ad does not cover the game";

  click(100, 660);  // where Go is, under the ad
  EXPECT_EQ(counter().hits, 0);
  EXPECT_TRUE(sdk.fullScreenAdShowing());
  // The close button: 56x56 points, 16 from the top right corner.
  click(1280 - 16 - 28, 16 + 28);
  sdk.advance(0);
  EXPECT_FALSE(sdk.fullScreenAdShowing());
  adsdk::AdSdk::setCurrent(nullptr);
}

TEST_F(WindowInputTest, FingersHoldPedalsAndOtherFingersAreTouches) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_level.json");
  const Input& in = rt_->input();
  finger(SDL_FINGERDOWN, 11, 1180, 620);  // Gas: 140x140, 30 from the bottom right
  finger(SDL_FINGERDOWN, 12, 100, 620);   // Left: 140x140, 30 from the bottom left
  finger(SDL_FINGERDOWN, 13, 640, 300);   // the open road: looking around
  frames(1);
  EXPECT_EQ(in.vehicle(), (VehicleControls{1, 0, -1}));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.getTouch(0).fingerId, 2) << "touch numbers count every finger down";
  EXPECT_TRUE(in.pointerOverUi());
  EXPECT_TRUE(find("Hud/Gas")->getComponent<TouchPedal>()->held());

  finger(SDL_FINGERMOTION, 13, 700, 250);
  finger(SDL_FINGERMOTION, 11, 1180, 300);  // slid off the gas
  frames(1);
  EXPECT_EQ(in.vehicle(), (VehicleControls{0, 0, -1}));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_NEAR(in.getTouch(0).deltaPosition.x, 60, 1e-3);
  EXPECT_NEAR(in.getTouch(0).deltaPosition.y, 50, 1e-3);

  for (SDL_FingerID id : {11, 12, 13}) finger(SDL_FINGERUP, id, 0, 0);
  frames(2);
  EXPECT_EQ(in.vehicle(), VehicleControls{});
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_FALSE(in.pointerOverUi());
}

TEST_F(WindowInputTest, GamepadTriggersAndStickDrive) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_ui.json");
  // The test window may not have the keyboard focus, and SDL drops pad events without it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
  if (device < 0) GTEST_SKIP() << "no virtual gamepad: " << SDL_GetError();
  frames(2);  // the window opens the pad when SDL announces it
  SDL_Joystick* stick = SDL_JoystickOpen(device);
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  frames(2);
  EXPECT_EQ(rt_->input().vehicle(), (VehicleControls{1, 0, -1}));
  // A trigger's raw axis runs from -32768 (released) to 32767 (pulled).
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  frames(2);
  EXPECT_EQ(rt_->input().vehicle(), (VehicleControls{0, 1, 0}));
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(device);
  frames(1);
}

}  // namespace
}  // namespace vorn::test
