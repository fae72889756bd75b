// The R key in a real window resets a flipped vehicle once the reset is offered, and does
// nothing before.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/physics/vehicle.h"
#include "gameplay/flip_reset.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "level_window_fixture.h"

namespace vorn::testing {
namespace {

class WindowResetKey : public LevelWindowTest {
 protected:
  void SetUp() override { openLevel(30); }
  void pressR() {
    for (bool down : {true, false}) {
      key(SDL_SCANCODE_R, down);
      frames(1);
    }
  }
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
