// The control scheme in a real window: with tilt steering chosen the stand-in tilt (Q and E on a
// machine without an accelerometer) steers the vehicle and the choice is the save's; with the
// buttons it steers nothing.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/game_session.h"
#include "core/save_keys.h"
#include "engine/platform/window.h"
#include "support/temp_dir.h"
#include "support/video_hold.h"

namespace vorn::testing {
namespace {

class WindowTiltSteer : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionOptions o;
    o.dataDir = data_.path();
    o.ads.fill = adsdk::FillMode::None;
    session_ = std::make_unique<GameSession>(o);
    session_->store().setInt(keys::CountdownOff, 1);
    ASSERT_TRUE(session_->start("GamePlayVorn1"));
    std::string error;
    holdVideoForTheProgram();
    WindowOptions w;
    w.vsync = false;
    w.tiltSteering = false;  // whatever sensor the machine has, the stand-in is what is tested
    window_ = GameWindow::open(session_->runtime(), w, &error);
    if (!window_) GTEST_SKIP() << "no window can be opened here: " << error;
    frames(10);
  }
  void TearDown() override {
    window_.reset();
    session_.reset();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      window_->pumpEvents();
      session_->frame();
    }
  }
  void key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    SDL_PushEvent(&e);
  }
  float steer() { return session_->runtime().input().vehicle().steer; }

  TempDir data_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<GameWindow> window_;
};

TEST_F(WindowTiltSteer, TheTiltSteersOnlyWhileTiltSteeringIsChosen) {
  // The buttons (the first scheme): leaning does not steer.
  key(SDL_SCANCODE_Q, true);
  frames(40);
  EXPECT_EQ(steer(), 0);
  EXPECT_FALSE(session_->runtime().input().steerByTilt());

  // Tilt, as the settings panel stores it: the same lean steers left, at full lock by 30 degrees.
  session_->store().setInt(keys::ControlScheme, 1);
  frames(2);
  EXPECT_TRUE(session_->runtime().input().steerByTilt());
  EXPECT_LT(steer(), -0.99f);
  key(SDL_SCANCODE_Q, false);
  frames(10);  // coming back level: a sixth of the way
  EXPECT_LT(steer(), -0.5f);
  EXPECT_GT(steer(), -0.9f);
  frames(30);
  EXPECT_EQ(steer(), 0) << "level again";
  key(SDL_SCANCODE_E, true);
  frames(15);
  EXPECT_GT(steer(), 0.3f) << "E leans right";

  // And back to the buttons: the lean no longer steers, and the keyboard's own keys still do.
  session_->store().setInt(keys::ControlScheme, 0);
  frames(2);
  EXPECT_EQ(steer(), 0);
  key(SDL_SCANCODE_E, false);
  key(SDL_SCANCODE_RIGHT, true);
  frames(2);
  EXPECT_EQ(steer(), 1);
  key(SDL_SCANCODE_RIGHT, false);
  frames(2);
  EXPECT_EQ(session_->store().getInt(keys::ControlScheme), 0);
}

}  // namespace
}  // namespace vorn::testing
