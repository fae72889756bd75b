// The editor's cameras and the ground under the pointer: a ray from the camera through a pixel,
// marched against the heights, lands where the pixel shows the ground.
#include "app/editor/screen_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

constexpr Vec2 kView{1280, 720};
const Vec2 kHalf{128, 256};  // a 256 x 512 m ground

float flat(Vec2) {
  return 10;
}

// A 20 m block standing on the flat ground around x 0..10, z 0..10.
float block(Vec2 p) {
  return p.x >= 0 && p.x <= 10 && p.y >= 0 && p.y <= 10 ? 30 : 10;
}

std::optional<Vec2> pick(const EditorView& v, Vec2 pixel, float (*heights)(Vec2) = flat) {
  return groundHit(rayThrough(v.position(), v.rotation(), v.fieldOfView, kView, pixel), heights,
                   kHalf, 0.5f);
}

TEST(EditorViewTest, FromAboveThePixelsMapOntoTheGroundAsTheCameraSeesIt) {
  EditorView v = EditorView::top(256, 512);
  v.pitch = 90;
  v.yaw = 0;
  v.centreY = 10;
  const float metresPerPixel = 2 * v.distance * std::tan(v.fieldOfView * 0.5f * kDegToRad) / 720;
  struct Case {
    Vec2 pixel;
    Vec2 ground;  // expected, metres
  } cases[] = {
      {{640, 360}, {0, 0}},                                          // the centre
      {{740, 360}, {100 * metresPerPixel, 0}},                       // right is +X
      {{640, 460}, {0, 100 * metresPerPixel}},                       // up the screen is +Z
      {{540, 260}, {-100 * metresPerPixel, -100 * metresPerPixel}},  // and the other way
  };
  for (const Case& c : cases) {
    std::optional<Vec2> g = pick(v, c.pixel);
    ASSERT_TRUE(g) << c.pixel.x << "," << c.pixel.y;
    EXPECT_NEAR(g->x, c.ground.x, 0.05f) << c.pixel.x << "," << c.pixel.y;
    EXPECT_NEAR(g->y, c.ground.y, 0.05f) << c.pixel.x << "," << c.pixel.y;
  }
}

TEST(EditorViewTest, TheFirstGroundAlongTheRayIsTakenAndTheSkyOrBeyondTheEdgeIsNothing) {
  // From behind and above the block, looking along +Z: the ray meets the block's face, not the
  // ground behind it.
  EditorView v = EditorView::level({5, -30}, 10, 0);
  v.centre = {5, 0};  // the middle of the block's near face
  v.centreY = 20;
  std::optional<Vec2> onBlock = pick(v, {640, 360}, block);
  ASSERT_TRUE(onBlock);
  EXPECT_NEAR(onBlock->y, 0, 0.05f) << "the block's near face";
  std::optional<Vec2> past = pick(v, {640, 360});
  ASSERT_TRUE(past);
  EXPECT_GT(past->y, 30) << "without the block the same ray lands farther on";
  EXPECT_FALSE(pick(v, {640, 719})) << "the sky";
  // From above, a pixel past the ground's edge shows nothing to edit.
  EditorView top = EditorView::top(256, 512);
  EXPECT_FALSE(pick(top, {640, 5}));
}

TEST(EditorViewTest, ADragMovesTheGroundWithThePointer) {
  for (EditorView v : {EditorView::top(256, 512), EditorView::level({0, -200}, 10, 30)}) {
    v.centreY = 10;
    const Vec2 from{700, 300}, by{-80, 50};
    std::optional<Vec2> before = pick(v, from);
    v.pan(by, kView.y);
    std::optional<Vec2> after = pick(v, {from.x + by.x, from.y + by.y});
    ASSERT_TRUE(before && after);
    // From above exactly; in the slanted view the pan is worked out at the centre's distance.
    const float slack = v.mode == EditorView::Mode::Top ? 0.5f : 6.0f;
    EXPECT_NEAR(after->x, before->x, slack);
    EXPECT_NEAR(after->y, before->y, slack);
  }
}

}  // namespace
}  // namespace vorn
