// Buttons with pictures: the button's picture nine-sliced (corners and edges keep their pixels
// however wide the button), its pressed picture while held, its disabled picture when locked;
// a label's text kept inside its box.
// Uses the game's own button pictures (assets/images/ui).
#include <gtest/gtest.h>

#include "tests/engine/render/ui_test_scene.h"
#include "tests/engine/render/window_fixture.h"

namespace vorn::test {
namespace {

class WindowUiImageTest : public WindowTest {
 protected:
  Texture* picture(const std::string& name) {
    Texture t;
    t.name = name;
    t.file = "images/ui/" + name + ".png";
    t.color = {1, 0, 1, 1};
    return rt_->activeScene()->assets().addTexture(t);
  }
};

TEST_F(WindowUiImageTest, AButtonShowsItsPictureNineSlicedAndItsPressedAndDisabledLooks) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  SceneObject* canvas = canvasRoot(*rt_->activeScene(), "Canvas");
  // 400 x 120 at (440, 300) from the bottom left: rows 300-420 from the top, columns 440-840.
  SceneObject* b = element(*canvas, "Play", box(440, 300, 400, 120));
  Image* image = b->add<Image>();
  image->texture = picture("button");
  image->border = 12;
  Button* button = b->add<Button>();
  button->pressedColor = button->disabledColor = {1, 1, 1, 1};
  button->pressedTexture = picture("button_pressed");
  button->disabledTexture = picture("button_disabled");
  frames(1);
  Picture up = shot("button_up.png");
  ASSERT_TRUE(up.ok());
  // The picture: a green fill, lighter in its top half, inside a darker 2-pixel rim with
  // rounded corners (button.png is 48 x 48).
  Rgb lower = up.at(640, 400), upper = up.at(640, 320), rim = up.at(440, 360),
      nearRim = up.at(446, 360), corner = up.at(441, 301);
  EXPECT_TRUE(near(lower, {70, 150, 80}, 12)) << lower;
  EXPECT_GT(upper.g, lower.g + 20) << "the highlight: " << upper;
  EXPECT_TRUE(near(rim, {30, 70, 36}, 16)) << rim;
  // Stretched without slicing the rim would be 17 pixels wide; sliced it stays 2.
  EXPECT_TRUE(near(nearRim, lower, 12)) << nearRim;
  EXPECT_TRUE(near(corner, {20, 20, 23}, 16))
      << "the rounded corner lets the clear colour show: " << corner;

  mouseButton(true, 640, 360);
  frames(1);
  Rgb held = shot("button_held.png").at(640, 400);
  EXPECT_TRUE(near(held, {52, 112, 60}, 12)) << "the pressed picture: " << held;
  mouseButton(false, 640, 360);
  frames(1);
  EXPECT_TRUE(near(shot("button_released.png").at(640, 400), lower, 12));

  button->interactable = false;
  frames(1);
  Rgb locked = shot("button_locked.png").at(640, 400);
  EXPECT_TRUE(near(locked, {110, 112, 116}, 12)) << "the disabled picture: " << locked;
}

TEST_F(WindowUiImageTest, TextTooBigForItsBoxIsSetSmallerToStayInside) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  SceneObject* canvas = canvasRoot(*rt_->activeScene(), "Canvas");
  // 240 x 50 at (520, 335): rows 335-385 from the top, columns 520-760.
  SceneObject* o = element(*canvas, "Title", box(520, 335, 240, 50));
  TextLabel* l = o->add<TextLabel>();
  l->text = "CHAMPIONSHIP FINALS";
  l->fontSize = 64;
  l->color = {1, 1, 1, 1};
  l->overflow = "shrink";
  frames(1);
  Picture p = shot("text_fit.png");
  ASSERT_TRUE(p.ok());
  int inside = 0, outside = 0;
  for (int y = 300; y < 420; ++y)
    for (int x = 400; x < 880; ++x) {
      if (p.at(x, y).r < 128) continue;
      bool in = x >= 519 && x <= 761 && y >= 334 && y <= 386;
      (in ? inside : outside) += 1;
    }
  EXPECT_GT(inside, 200) << "the text is drawn";
  EXPECT_EQ(outside, 0) << "no pixel of it outside its box";
}

}  // namespace
}  // namespace vorn::test
