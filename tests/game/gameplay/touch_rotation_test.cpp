// The follow camera: one-finger drags turn the view about the world axes, in pixels and not in
// time; the camera rides at its start offset from the followed object and never orbits.
#include "gameplay/touch_rotation.h"

#include <cmath>
#include <string>
#include <vector>

#include "gameplay_fixture.h"

namespace vorn::testing {
namespace {

// "Camera" follows "Player" as a separate object; "Truck/Camera" rides inside what it follows.
const char* kCameraScene = R"({"objects": [
  {"name": "Player", "position": [1, 2, 3], "rotation": [0, 40, 0]},
  {"name": "Camera", "position": [1, 6, -7], "rotation": [12, 30, 0],
   "components": [{"type": "TouchRotation", "player": "Player"}]},
  {"name": "Truck", "position": [50, 1, 0], "children": [
    {"name": "Camera", "position": [0, 4, -10], "rotation": [14, 0, 0],
     "components": [{"type": "TouchRotation", "player": ".."}]}]}
]})";

Touch touch(TouchPhase phase, Vec2 delta = {}, int finger = 0) {
  Touch t;
  t.fingerId = finger;
  t.phase = phase;
  t.deltaPosition = delta;
  return t;
}

class TouchRotationTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    play(0, 0, assets_.path());
  }
  // One frame with these touches down.
  void feel(std::vector<Touch> touches, bool overUi = false) {
    rt().input().setTouches(std::move(touches));
    rt().input().setPointerOverUi(overUi);
    frames(1);
    rt().input().setTouches({});
    rt().input().setPointerOverUi(false);
  }
  SceneObject& camera() { return obj("Camera"); }

  GameplayAssets assets_{kCameraScene};
};

TEST_F(TouchRotationTest, OnlyTheFirstTouchMovingTurnsTheViewAboutTheWorldAxes) {
  struct Case {
    const char* name;
    std::vector<Touch> touches;
    bool overUi;
    Quat turn;  // applied on the world side of the orientation before
  };
  const Quat none = Quat::identity();
  const Case cases[] = {
      // 10 px right at 2 degrees a pixel: 20 degrees to the left about the world vertical.
      {"drag right", {touch(TouchPhase::Moved, {10, 0})}, false, Quat::axisAngle(Vec3::up(), -20)},
      // 5 px up: the view tilts 10 degrees down about the world X axis, not the camera's own.
      {"drag up", {touch(TouchPhase::Moved, {0, 5})}, false, Quat::axisAngle(Vec3::right(), 10)},
      {"diagonal",
       {touch(TouchPhase::Moved, {-3, 4})},
       false,
       Quat::axisAngle(Vec3::up(), 6) * Quat::axisAngle(Vec3::right(), 8)},
      {"two fingers",
       {touch(TouchPhase::Moved, {10, 0}), touch(TouchPhase::Moved, {0, 50}, 1)},
       false,
       Quat::axisAngle(Vec3::up(), -20)},
      {"first finger still",
       {touch(TouchPhase::Stationary), touch(TouchPhase::Moved, {9, 9}, 1)},
       false,
       none},
      {"touch begins", {touch(TouchPhase::Began, {10, 10})}, false, none},
      {"touch ends", {touch(TouchPhase::Ended, {10, 10})}, false, none},
      {"touch cancelled", {touch(TouchPhase::Canceled, {10, 10})}, false, none},
      // The UI does not hold the look back: a finger sliding over a button turns it too.
      {"over a button",
       {touch(TouchPhase::Moved, {10, 0})},
       true,
       Quat::axisAngle(Vec3::up(), -20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Quat before = camera().rotation();
    const Vec3 at = camera().position();
    feel(c.touches, c.overUi);
    EXPECT_LT(angleBetween(camera().rotation(), c.turn * before), 0.01f);
    EXPECT_LT(distance(camera().position(), at), 1e-5f);
  }
}

TEST_F(TouchRotationTest, DragDirectionsMoveTheViewWithTheFinger) {
  // From a level view: forward along +Z.
  camera().setRotation(Quat::identity());
  feel({touch(TouchPhase::Moved, {10, 0})});
  Vec3 f = camera().forward();
  EXPECT_NEAR(std::atan2(f.x, f.z) / kDegToRad, -20, 0.01);  // to the left
  camera().setRotation(Quat::identity());
  feel({touch(TouchPhase::Moved, {0, 5})});
  f = camera().forward();
  EXPECT_NEAR(std::asin(f.y) / kDegToRad, -10, 0.01);  // downward
}

TEST_F(TouchRotationTest, TheViewTurnsWhilePaused) {
  rt().clock().setTimeScale(0);
  const Quat before = camera().rotation();
  feel({touch(TouchPhase::Moved, {10, 0})});
  EXPECT_LT(angleBetween(camera().rotation(), Quat::axisAngle(Vec3::up(), -20) * before), 0.01f);
}

TEST_F(TouchRotationTest, TheCameraKeepsItsStartOffsetAndItsOwnOrientation) {
  SceneObject& player = obj("Player");
  auto& rig = *camera().getComponent<TouchRotation>();
  EXPECT_LT(distance(rig.capturedOffset(), Vec3{0, 4, -10}), 1e-5f);
  const Quat look = camera().rotation();
  const Vec3 was = camera().position();
  player.setPosition(player.position() + Vec3{1, 0, 3});
  player.rotate(Vec3::up(), 90, Space::World);
  frames(1);
  EXPECT_LT(distance(camera().position(), was + Vec3{1, 0, 3}), 1e-5f);
  EXPECT_LT(angleBetween(camera().rotation(), look), 0.01f);

  // Riding inside the followed vehicle: the vehicle's turn reaches neither the offset nor the view.
  SceneObject& truck = obj("Truck");
  SceneObject& inside = obj("Truck/Camera");
  const Quat view = inside.rotation();
  truck.setPosition(truck.position() + Vec3{-4, 2, 8});
  truck.rotate(Vec3::up(), 120, Space::World);
  frames(1);
  EXPECT_LT(distance(inside.position(), truck.position() + Vec3{0, 4, -10}), 1e-4f);
  EXPECT_LT(angleBetween(inside.rotation(), view), 0.01f);
}

}  // namespace
}  // namespace vorn::testing
