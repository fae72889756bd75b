// The autopilot's way back from a flip: it presses the Reset the game offers a vehicle lying on
// its roof (the Reset button's own handler), and drives on from where that puts it to the finish.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/vehicle.h"
#include "engine/scene/scene.h"
#include "gameplay/flip_reset.h"
#include "tests/content/drive/drive_fixture.h"

namespace vorn::testing {
namespace {

TEST(AutopilotReset, PressesTheOfferedResetWhenOnItsRoofAndFinishes) {
  TempDir data;
  SessionOptions so;
  so.dataDir = data.path();
  GameSession s(so);
  ASSERT_TRUE(startLevel(s));
  s.drive().setMode(DriveControl::Mode::Autopilot);
  s.run(10.0);  // past the countdown and well under way
  ASSERT_NE(s.drive().current(), nullptr);
  ASSERT_EQ(s.drive().current()->resets, 0);

  // Turned over where it is, as a bad landing leaves it.
  SceneObject* truck = s.runtime().activeScene()->find("Truck0");
  ASSERT_NE(truck, nullptr);
  Vehicle* v = truck->getComponent<Vehicle>();
  ASSERT_NE(v, nullptr);
  const Vec3 where = truck->position();
  v->teleport(where + Vec3::up() * 1.5f, truck->rotation() * Quat::axisAngle({0, 0, 1}, 180));
  s.run(1.0);
  EXPECT_EQ(s.drive().current()->resets, 0) << "no reset before the game offers one";
  EXPECT_LT(truck->up().y, 0);

  s.run(4.0);
  EXPECT_EQ(s.drive().current()->resets, 1);
  EXPECT_GT(truck->up().y, 0.9f) << "back on its wheels";
  EXPECT_LT(distance(truck->position(), where), 40.0f) << "put back on the route it had reached";
  FlipReset* reset = s.runtime().findComponent<FlipReset>();
  ASSERT_NE(reset, nullptr);
  EXPECT_FALSE(reset->offered());

  std::optional<RunResult> r = playLevelRun(s);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->finished()) << describeRun(*r);
  EXPECT_TRUE(r->upright) << describeRun(*r);
  EXPECT_EQ(r->resets, 1) << describeRun(*r);
  ASSERT_NE(s.drive().currentRecord(), nullptr);
  int pressed = 0;
  for (const StepInput& step : s.drive().currentRecord()->steps) pressed += step.reset ? 1 : 0;
  EXPECT_EQ(pressed, 1) << "the record keeps the step the reset was pressed on";
}

}  // namespace
}  // namespace vorn::testing
