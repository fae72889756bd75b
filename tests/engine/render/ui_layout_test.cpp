// Canvas scaling, rect layout, draw order and hit testing of UI trees.
#include "engine/render/ui_layout.h"

#include <gtest/gtest.h>

#include "tests/engine/render/ui_test_scene.h"

namespace vorn::render {
namespace {

using test::box;
using test::element;
using test::RectPlace;

// These tests turn trees of rect layouts into pixel rectangles and then ask what lies under a
// point. canvasScale picks one factor for the window, resolveRect places a single rect inside its
// parent, and layoutUi applies both down the tree and returns a flat list in draw order, with y
// pointing up. hitTest reads that list, so it knows the scene as it was when the layout was made.
// After a change to the scene the layout has to be made again.
TEST(UiLayout, CanvasScaleFitsTheWholeReferenceLayout) {
  Canvas c;  // 1280 x 720
  struct Case {
    float w, h, scale;
  };
  // The scale is the smaller of the two ratios to 1280 x 720, so nothing is cut off: 2560 x 720
  // gives 2 and 1, hence 1.
  for (Case k : {Case{1280, 720, 1}, Case{1920, 1080, 1.5f}, Case{960, 720, 0.75f},
                 Case{2560, 720, 1}, Case{1280, 1440, 1}, Case{640, 720, 0.5f}}) {
    EXPECT_FLOAT_EQ(canvasScale(c, k.w, k.h), k.scale) << k.w << "x" << k.h;
  }
}

TEST(UiLayout, RectResolvesAnchorsPivotOffsetAndSize) {
  const UiRect parent{100, 50, 800, 400};
  struct Case {
    const char* what;
    RectPlace place;
    float scale;
    UiRect expected;
  };
  const Case cases[] = {
      {"centred point anchor", {}, 1, {450, 200, 100, 100}},
      {"scaled", {}, 2, {400, 150, 200, 200}},
      {"top-left corner inset",
       {{0, 1, 0, 1}, {0, 1}, {20, -20}, {200, 100}},
       1,
       {120, 330, 200, 100}},
      {"bottom-right corner", {{1, 0, 1, 0}, {1, 0}, {-10, 10}, {50, 40}}, 1, {840, 60, 50, 40}},
      {"stretch with insets",
       {{0, 0, 1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}},
       1,
       {120, 60, 760, 380}},
      {"stretched width, fixed height at top",
       {{0, 1, 1, 1}, {0.5f, 1}, {0, 0}, {0, 60}},
       0.5f,
       {100, 420, 800, 30}},
      {"short lists fall back", {{0.25f}, {}, {}, {}}, 1, {250, 200, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectLayout l;
    l.anchor = c.place.anchor;
    l.pivot = c.place.pivot;
    l.offset = c.place.offset;
    l.size = c.place.size;
    // The size is added to the span between the anchors, and the pivot sits on the anchor plus the
    // offset. For the top-left inset the anchor is (100, 450), the offset makes it (120, 430), and
    // a pivot at the top of a height of 100 puts y at 330. With the short list the missing right
    // anchor follows the left one: 100 + 0.25 x 800 - 50 = 250.
    UiRect r = resolveRect(l, parent, c.scale);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.w, c.expected.w);
    EXPECT_FLOAT_EQ(r.h, c.expected.h);
  }
}

TEST(UiLayout, DrawOrderFollowsSortOrderThenSceneOrderAndSkipsHidden) {
  Scene s("UI", 0);
  SceneObject* top = test::canvasRoot(s, "Top", 5);
  SceneObject* base = test::canvasRoot(s, "Base", 0);
  SceneObject* later = test::canvasRoot(s, "Later", 0);
  element(*top, "T1", box(0, 0, 10, 10));
  SceneObject* b1 = element(*base, "B1", box(0, 0, 10, 10));
  element(*b1, "B1a", box(0, 0, 10, 10));
  element(*base, "B2", box(0, 0, 10, 10))->setActive(false);
  element(*later, "L1", box(0, 0, 10, 10));
  // Its sort order would put this canvas last, on top of the others, but an inactive root is left
  // out with its whole tree.
  test::canvasRoot(s, "Off", 9)->setActive(false);
  SceneObject* loose = s.addRoot(std::make_unique<SceneObject>("NotInACanvas"));
  loose->add<Image>();

  UiLayout ui = layoutUi({&s}, 1280, 720);
  std::vector<std::string> names;
  for (const UiNode& n : ui.nodes) names.push_back(n.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Base", "B1", "B1a", "Later", "L1", "Top", "T1"}));
  // The parent is an index into the same list, and -1 marks a canvas. Parents come before their
  // children: B1a at 2 points back to B1 at 1.
  EXPECT_EQ(ui.nodes[2].parent, 1);
  EXPECT_EQ(ui.nodes[0].parent, -1);
}

TEST(UiLayout, NestedRectsAndCanvasScale) {
  Scene s("UI", 0);
  SceneObject* canvas = test::canvasRoot(s, "Canvas");
  SceneObject* panel =
      element(*canvas, "Panel", {{0, 0, 1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}});
  element(*panel, "Corner", {{1, 1, 1, 1}, {1, 1}, {0, 0}, {40, 20}});
  UiLayout ui = layoutUi({&s}, 1920, 1080);  // scale 1.5
  UiRect corner = ui.nodes[static_cast<size_t>(ui.find(s.find("Canvas/Panel/Corner")))].rect;
  // The panel is 100 units smaller than the canvas, so 50 are left on each side, 75 pixels at
  // scale 1.5. The corner's 40 units become 60 pixels, measured back from the panel's right edge.
  EXPECT_FLOAT_EQ(corner.x, 1920 - 75 - 60);
  EXPECT_FLOAT_EQ(corner.y, 1080 - 75 - 30);
  EXPECT_FLOAT_EQ(corner.w, 60);
  EXPECT_FLOAT_EQ(corner.h, 30);
}

TEST(UiLayout, HitGoesToTopMostCatcherAndBubblesToItsWidget) {
  Scene s("UI", 0);
  SceneObject* canvas = test::canvasRoot(s, "Canvas");
  SceneObject* button = element(*canvas, "Button", box(100, 100, 200, 100));
  button->add<Image>();
  auto* b = button->add<Button>();
  SceneObject* icon = element(*button, "Icon", {{0, 0, 0, 0}, {0, 0}, {10, 10}, {40, 40}});
  icon->add<Image>();
  // The caption has the button's rect and is drawn after it, so a hit test that took labels into
  // account would never reach the button.
  SceneObject* caption = element(*canvas, "Caption", box(100, 100, 200, 100));
  caption->add<TextLabel>()->text = "labels do not catch presses";
  SceneObject* cover = element(*canvas, "Cover", box(250, 100, 200, 100));
  Image* coverImage = cover->add<Image>();
  coverImage->color = {0, 0, 0, 0};  // invisible, still shields what is under it

  UiLayout ui = layoutUi({&s}, 1280, 720);
  struct Case {
    Vec2 p;
    bool onUi;
    Component* widget;
  };
  const Case cases[] = {
      {{150, 150}, true, b},        // the button under a label
      {{115, 115}, true, b},        // its icon
      {{275, 150}, true, nullptr},  // the cover over the button's right end
      {{50, 50}, false, nullptr},   // empty canvas
  };
  for (const Case& c : cases) {
    // A hit on the icon climbs to its parent, the button. The cover has no widget above it, so the
    // press counts as on the UI but reaches nothing, not even the button below.
    UiHit hit = hitTest(ui, c.p);
    EXPECT_EQ(hit.onUi, c.onUi) << c.p.x << "," << c.p.y;
    EXPECT_EQ(hit.widget, c.widget) << c.p.x << "," << c.p.y;
  }
  // A disabled image no longer catches, and the same point now falls through to the button. The
  // layout is made anew for this check.
  coverImage->setEnabled(false);
  EXPECT_EQ(hitTest(layoutUi({&s}, 1280, 720), {275, 150}).widget, b);
}

}  // namespace
}  // namespace vorn::render
