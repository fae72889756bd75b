// The control scheme in a real window: with tilt steering chosen the stand-in tilt (Q and E on a
// machine without an accelerometer) steers the vehicle and the choice is the save's; with the
// buttons it steers nothing.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "level_window_fixture.h"

namespace vorn::testing {
namespace {

class WindowTiltSteer : public LevelWindowTest {
 protected:
  void SetUp() override { openLevel(10); }
  float steer() { return session_->runtime().input().vehicle().steer; }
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
