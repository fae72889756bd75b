// The R key in a real window resets a flipped vehicle once the reset is offered, and does
// nothing before.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/game_session.h"
#include "core/save_keys.h"
#include "engine/physics/vehicle.h"
#include "engine/platform/window.h"
#include "gameplay/flip_reset.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "support/temp_dir.h"
#include "support/video_hold.h"

namespace vorn::testing {
namespace {

class WindowResetKey : public ::testing::Test {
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
    w.tiltSteering = false;
    window_ = GameWindow::open(session_->runtime(), w, &error);
    if (!window_) GTEST_SKIP() << "no window can be opened here: " << error;
    frames(30);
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
  void pressR() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = SDL_SCANCODE_R;
      e.key.keysym.sym = SDLK_r;
      SDL_PushEvent(&e);
      frames(1);
    }
  }

  TempDir data_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<GameWindow> window_;
};

TEST_F(WindowResetKey, RPutsAFlippedVehicleBackOnlyOnceTheResetIsOffered) {
  SceneObject& car = *GamePlay_Vorn_Kx::instance.get()->Players.at(0);
  FlipReset& reset = *session_->runtime().findComponent<FlipReset>();
  car.getComponent<Vehicle>()->teleport(car.position() + Vec3{0, 1.5f, 20},
                                        Quat::axisAngle(Vec3::forward(), 180));
  frames(30);
  pressR();
  EXPECT_LT(car.up().y, 0) << "R before the offer does nothing";
  frames(120);
  ASSERT_TRUE(reset.offered());
  pressR();
  EXPECT_FALSE(reset.offered());
  EXPECT_GT(car.up().y, 0.999f);
}

}  // namespace
}  // namespace vorn::testing
