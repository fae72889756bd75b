// Where every visible UI element stands on the window this frame: canvases scaled from their
// reference resolution, rect layouts resolved against their parents, in draw order. The renderer
// draws this list and the pointer handling hit-tests the same list, so what is hit is what shows.
//
// Canvas scale: min(window width / reference width, window height / reference height), so the
// whole reference layout always fits; the spare length of the other axis widens the canvas's
// rect, and anchors spread over it. Draw order: canvases by sortOrder (ties in scene order:
// active scene first, then the objects that survive loads), and inside a canvas depth-first in
// scene order, later on top. A canvas nested in another is laid out as a plain child.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"

namespace vorn::render {

// Window pixels, origin at the bottom left, y up.
struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// One object active in the hierarchy inside a canvas. Widget pointers are set only for enabled
// components.
struct UiNode {
  SceneObject* object = nullptr;
  int parent = -1;  // index of the parent's node; -1 for a canvas root
  UiRect rect;
  float scale = 1;  // window pixels per reference pixel of its canvas
  Image* image = nullptr;
  TextLabel* label = nullptr;
  Button* button = nullptr;
  TextEntry* entry = nullptr;
  TouchPedal* pedal = nullptr;
  Spinner* spinner = nullptr;
};

struct UiLayout {
  std::vector<UiNode> nodes;    // draw order
  float width = 0, height = 0;  // the window, in pixels
  int find(const SceneObject* o) const;
  int find(const Component* c) const;
};

float canvasScale(const Canvas& canvas, float width, float height);
// The rect of a RectLayout inside its parent's rect, `scale` pixels per reference pixel.
UiRect resolveRect(const RectLayout& layout, const UiRect& parent, float scale);

UiLayout layoutUi(const std::vector<Scene*>& scenes, float width, float height);

// What a press at `p` lands on. Images (enabled, any alpha), buttons, text entries and pedals
// catch presses; text labels and spinners do not. The top-most catcher wins, and the press goes
// to the nearest button, text entry or pedal on it or above it in the hierarchy (an icon on a
// button presses the button). onUi is true whenever some catcher is under the point, even when
// no widget takes the press (a panel covering buttons shields them).
struct UiHit {
  bool onUi = false;
  int node = -1;                // the widget's node
  Component* widget = nullptr;  // Button, TextEntry or TouchPedal
};
UiHit hitTest(const UiLayout& layout, Vec2 p);

// The first node a press can reach anywhere: a node that catches presses over the whole window
// (a panel's shade, a screen's background) shields everything drawn before it, so the top-most
// such node starts the layer the player is looking at. 0 when nothing covers the window.
size_t firstReachable(const UiLayout& layout);

}  // namespace vorn::render
