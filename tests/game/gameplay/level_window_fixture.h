// Level 1 of the game in a real window under the test's display: the session, its window, frames
// that pump the window's events and a key press as SDL delivers it, for tests of what a player's
// keys and mouse do in play. No ads fill, so no interstitial stands the level still.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_session.h"
#include "core/save_keys.h"
#include "engine/platform/window.h"
#include "support/temp_dir.h"
#include "support/video_hold.h"

namespace vorn::testing {

class LevelWindowTest : public ::testing::Test {
 protected:
  // Starts the level (without its 3-2-1-Go when `countdownOff`), opens the window and runs
  // `warmFrames`; skips the test where no window can be opened. Callers check
  // `IsSkipped() || HasFatalFailure()` before going on in their SetUp.
  void openLevel(int warmFrames, bool countdownOff = true) {
    SessionOptions o;
    o.dataDir = data_.path();
    o.ads.fill = adsdk::FillMode::None;
    session_ = std::make_unique<GameSession>(o);
    if (countdownOff) session_->store().setInt(keys::CountdownOff, 1);
    ASSERT_TRUE(session_->start("GamePlayVorn1")) << session_->runtime().fatalError();
    std::string error;
    holdVideoForTheProgram();
    WindowOptions w;
    w.vsync = false;
    w.tiltSteering = false;  // whatever sensor the machine has, the tests drive the stand-in
    window_ = GameWindow::open(session_->runtime(), w, &error);
    if (!window_) GTEST_SKIP() << "no window can be opened here: " << error;
    frames(warmFrames);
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
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    SDL_PushEvent(&e);
  }

  TempDir data_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<GameWindow> window_;
};

}  // namespace vorn::testing
