// The follow camera in the player's window: a mouse drag on open ground turns the view, and a
// press that starts on a button never does.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "gameplay/touch_rotation.h"
#include "level_window_fixture.h"

namespace vorn::testing {
namespace {

class WindowLook : public LevelWindowTest {
 protected:
  void SetUp() override {
    openLevel(30, /*countdownOff=*/false);
    if (IsSkipped() || HasFatalFailure()) return;
    for (Scene* s : session_->runtime().scenes())
      s->forEachObject([&](SceneObject& obj) {
        if (auto* t = obj.getComponent<TouchRotation>(); t && obj.activeInHierarchy())
          camera_ = &obj;
      });
    ASSERT_NE(camera_, nullptr);
  }
  void push(Uint32 type, int x, int y, int dx = 0, int dy = 0) {
    SDL_Event e{};
    e.type = type;
    Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    if (type == SDL_MOUSEMOTION) {
      e.motion = {type, 0, id, 0, SDL_BUTTON_LMASK, x, y, dx, dy};
    } else {
      e.button.type = type;
      e.button.windowID = id;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  // Degrees the camera turned during a drag of 60 pixels to the right starting at (x, y).
  float turnOfDragAt(int x, int y) {
    Quat before = camera_->rotation();
    push(SDL_MOUSEBUTTONDOWN, x, y);
    frames(1);
    for (int i = 1; i <= 3; ++i) {
      push(SDL_MOUSEMOTION, x + 20 * i, y, 20, 0);
      frames(1);
    }
    push(SDL_MOUSEBUTTONUP, x + 60, y);
    frames(2);
    return angleBetween(before, camera_->rotation());
  }

  SceneObject* camera_ = nullptr;
};

TEST_F(WindowLook, ADragOnOpenGroundTurnsTheViewAndAPressOnAButtonDoesNot) {
  EXPECT_GT(turnOfDragAt(420, 330), 1.0f);
  // The pedal at the bottom right takes the press; the view stays as it was.
  EXPECT_LT(turnOfDragAt(1175, 615), 0.01f);
}

}  // namespace
}  // namespace vorn::testing
