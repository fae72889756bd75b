// The editor screen's pointer on the real scene: a press near a route point and a drag move the
// point (once, when let go), and two fingers moving apart bring the view closer.
#include <cmath>

#include "app/editor/editor_session.h"
#include "app/editor/screen_controller.h"
#include "screen_states.h"

namespace vorn::testing {
namespace {

class EditorPointerTest : public ScreenStateTest {
 public:
  void TearDown() override {
    EditorScreen::resetSession();
    ScreenStateTest::TearDown();
  }
  // One frame with these touches.
  void touches(std::vector<Touch> t) {
    rt().input().setTouches(std::move(t));
    session().frame();
    rt().input().setTouches({});
  }
  static Touch at(TouchPhase phase, Vec2 p, Vec2 moved = {}, int finger = 0) {
    Touch t;
    t.fingerId = finger;
    t.phase = phase;
    t.position = p;
    t.deltaPosition = moved;
    return t;
  }
  const LevelData& data() { return EditorSession::current()->level()->data(); }
};

TEST_F(EditorPointerTest, ADragMovesTheRoutePointUnderThePressAndAPinchZooms) {
  open();
  start("LevelEditorVorn1");
  call("EditorScreen", "RouteTool");
  // Clear of the route the flat ground starts with (its middle point is at the view's centre).
  const Vec2 centre{900, 500}, right{1000, 500};
  touches({at(TouchPhase::Began, centre)});
  touches({at(TouchPhase::Ended, centre)});
  const size_t points = data().route.size();
  ASSERT_GE(points, 3u);
  const RoutePoint added = data().route.back();

  touches({at(TouchPhase::Began, centre)});
  touches({at(TouchPhase::Moved, right, {100, 0})});
  EXPECT_EQ(data().route.back().at, added.at) << "the route changes when the point is let go";
  touches({at(TouchPhase::Ended, right)});
  ASSERT_EQ(data().route.size(), points) << "a drag from a point moves it, adds none";
  const Vec2 moved = data().route.back().at;
  EXPECT_GT(std::hypot(moved.x - added.at.x, moved.y - added.at.y), 10)
      << "100 pixels of a view over the whole ground are tens of metres";
  // One undo takes the move back, a second the point.
  EditLevel& level = *EditorSession::current()->level();
  ASSERT_TRUE(level.undo());
  EXPECT_EQ(data().route.back().at, added.at);
  ASSERT_TRUE(level.undo());
  EXPECT_EQ(data().route.size(), points - 1);

  const float far = EditorScreen::session().view.distance;
  touches({at(TouchPhase::Began, {600, 360}, {}, 0), at(TouchPhase::Began, {680, 360}, {}, 1)});
  touches({at(TouchPhase::Moved, {500, 360}, {-100, 0}, 0),
           at(TouchPhase::Moved, {780, 360}, {100, 0}, 1)});
  EXPECT_LT(EditorScreen::session().view.distance, far * 0.5f) << "fingers 80 px apart, then 280";
}

}  // namespace
}  // namespace vorn::testing
