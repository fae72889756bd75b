// Hand-built UI trees for the layout and pointer tests (no window, no scene file).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_types.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"

namespace vorn::test {

struct RectPlace {
  std::vector<float> anchor{0.5f, 0.5f, 0.5f, 0.5f};
  std::vector<float> pivot{0.5f, 0.5f};
  std::vector<float> offset{0, 0};
  std::vector<float> size{100, 100};
};

inline SceneObject* canvasRoot(Scene& s, const std::string& name, int sortOrder = 0) {
  SceneObject* o = s.addRoot(std::make_unique<SceneObject>(name));
  auto* c = o->add<Canvas>();
  c->sortOrder = sortOrder;
  return o;
}

inline SceneObject* element(SceneObject& parent, const std::string& name, const RectPlace& r) {
  SceneObject* o = parent.addChild(std::make_unique<SceneObject>(name));
  auto* l = o->add<RectLayout>();
  l->anchor = r.anchor;
  l->pivot = r.pivot;
  l->offset = r.offset;
  l->size = r.size;
  return o;
}

// A point-anchored box of `w` x `h` reference pixels whose bottom-left corner is at (x, y).
inline RectPlace box(float x, float y, float w, float h) {
  return {{0, 0, 0, 0}, {0, 0}, {x, y}, {w, h}};
}

}  // namespace vorn::test
