/*
 * Turns the scenes' canvases into one flat list of placed nodes and answers pointer questions from
 * it. layoutUi() collects the canvas roots, sorts them and walks each subtree, handing every child
 * its parent's resolved rect and index. Parents are appended before their children, so walking the
 * list forwards draws from back to front, walking it backwards finds the top-most node first, and
 * parent indices lead up to a canvas root.
 */
#include "engine/render/ui_layout.h"

#include <algorithm>

namespace vorn::render {
namespace {

float element(const std::vector<float>& v, size_t i, float fallback) {
  return i < v.size() ? v[i] : fallback;
}

struct CanvasRoot {
  SceneObject* object;
  int sortOrder;
  size_t sequence;
};

// Stops at the first enabled canvas on each branch, leaving nested ones to layoutSubtree(); a
// disabled canvas does not stop the search below it.
void findCanvases(SceneObject& o, std::vector<CanvasRoot>& out) {
  if (!o.activeSelf() || o.destroyed()) return;
  if (auto* c = o.getComponent<Canvas>(); c && c->enabled()) {
    out.push_back({&o, c->sortOrder, out.size()});
    return;
  }
  for (auto& child : o.children()) findCanvases(*child, out);
}

template <class T>
T* enabledComponent(const SceneObject& o) {
  T* c = o.getComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

void layoutSubtree(SceneObject& o, int parent, const UiRect& parentRect, float scale,
                   UiLayout& out) {
  if (!o.activeSelf() || o.destroyed()) return;
  UiNode n;
  n.object = &o;
  n.parent = parent;
  n.scale = scale;
  // A canvas root ignores its own RectLayout and fills the window; a child without one takes its
  // parent's whole rect.
  const RectLayout* rl = parent >= 0 ? o.getComponent<RectLayout>() : nullptr;
  n.rect = rl ? resolveRect(*rl, parentRect, scale) : parentRect;
  n.image = enabledComponent<Image>(o);
  n.label = enabledComponent<TextLabel>(o);
  n.button = enabledComponent<Button>(o);
  n.entry = enabledComponent<TextEntry>(o);
  n.pedal = enabledComponent<TouchPedal>(o);
  n.spinner = enabledComponent<Spinner>(o);
  out.nodes.push_back(n);
  int self = static_cast<int>(out.nodes.size()) - 1;
  UiRect rect = n.rect;
  for (auto& child : o.children()) layoutSubtree(*child, self, rect, scale, out);
}

bool catches(const UiNode& n) {
  return n.image || n.button || n.entry || n.pedal;
}

// When one object has several widgets, the button wins over the text entry, and that over the
// pedal.
Component* widgetOf(const UiNode& n) {
  if (n.button) return n.button;
  if (n.entry) return n.entry;
  if (n.pedal) return n.pedal;
  return nullptr;
}

}  // namespace

int UiLayout::find(const SceneObject* o) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].object == o) return static_cast<int>(i);
  return -1;
}

int UiLayout::find(const Component* c) const {
  return c ? find(&c->object()) : -1;
}

float canvasScale(const Canvas& c, float width, float height) {
  // A reference side of zero or less counts as factor 1. A 1280x720 canvas in a 1920x1200 window
  // gets min(1.5, 1.67) = 1.5.
  float sx = c.referenceWidth > 0 ? width / c.referenceWidth : 1;
  float sy = c.referenceHeight > 0 ? height / c.referenceHeight : 1;
  float s = std::min(sx, sy);
  return s > 0 ? s : 1;
}

// Missing far anchors repeat the near ones, giving a fixed size. With an 800x600 parent at the
// origin, anchor {0, 0, 1, 0}, pivot {0.5, 0}, size {-40, 50}, no offset and scale 2, the width is
// 800 - 80 = 720, the height 100 and the corner (40, 0): a bottom strip with 40 pixel margins.
UiRect resolveRect(const RectLayout& l, const UiRect& p, float scale) {
  float ax0 = element(l.anchor, 0, 0.5f), ay0 = element(l.anchor, 1, 0.5f);
  float ax1 = element(l.anchor, 2, ax0), ay1 = element(l.anchor, 3, ay0);
  float px = element(l.pivot, 0, 0.5f), py = element(l.pivot, 1, 0.5f);
  float w = (ax1 - ax0) * p.w + element(l.size, 0, 100) * scale;
  float h = (ay1 - ay0) * p.h + element(l.size, 1, 100) * scale;
  // The pivot sits at the same fraction of the anchor span, moved by the offset.
  float pivotX = p.x + (ax0 + (ax1 - ax0) * px) * p.w + element(l.offset, 0, 0) * scale;
  float pivotY = p.y + (ay0 + (ay1 - ay0) * py) * p.h + element(l.offset, 1, 0) * scale;
  return {pivotX - px * w, pivotY - py * h, w, h};
}

UiLayout layoutUi(const std::vector<Scene*>& scenes, float width, float height) {
  std::vector<CanvasRoot> roots;
  for (Scene* s : scenes)
    for (auto& r : s->roots()) findCanvases(*r, roots);
  std::stable_sort(roots.begin(), roots.end(), [](const CanvasRoot& a, const CanvasRoot& b) {
    return a.sortOrder < b.sortOrder;
  });
  UiLayout out;
  out.width = width;
  out.height = height;
  for (const CanvasRoot& r : roots) {
    float scale = canvasScale(*r.object->getComponent<Canvas>(), width, height);
    layoutSubtree(*r.object, -1, {0, 0, width, height}, scale, out);
  }
  return out;
}

UiHit hitTest(const UiLayout& layout, Vec2 p) {
  UiHit hit;
  for (int i = static_cast<int>(layout.nodes.size()) - 1; i >= 0; --i) {
    const UiNode& n = layout.nodes[static_cast<size_t>(i)];
    if (!catches(n) || !n.rect.contains(p)) continue;
    hit.onUi = true;
    // Starts at the hit node itself, then climbs until a node with a widget or the root is passed.
    for (int k = i; k >= 0; k = layout.nodes[static_cast<size_t>(k)].parent)
      if (Component* w = widgetOf(layout.nodes[static_cast<size_t>(k)])) {
        hit.node = k;
        hit.widget = w;
        break;
      }
    return hit;
  }
  return hit;
}

size_t firstReachable(const UiLayout& layout) {
  constexpr float kSlack = 0.5f;  // rounding of anchored edges
  // The test comes before the decrement, so the unsigned index ends at 0 without wrapping and an
  // empty list is skipped.
  for (size_t i = layout.nodes.size(); i-- > 0;) {
    const UiNode& n = layout.nodes[i];
    const UiRect& r = n.rect;
    if (catches(n) && r.x <= kSlack && r.y <= kSlack && r.x + r.w >= layout.width - kSlack &&
        r.y + r.h >= layout.height - kSlack)
      return i;
  }
  return 0;
}

}  // namespace vorn::render
