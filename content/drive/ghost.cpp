#include "content/drive/ghost.h"

#include <memory>

#include "engine/scene/components/camera.h"
#include "engine/scene/components/renderer.h"
#include "engine/scene/scene.h"

namespace vorn {
namespace {

// The drawn parts of `src` and of its children; cameras (the follow camera) stay behind.
std::unique_ptr<SceneObject> cloneLook(const SceneObject& src) {
  auto o = std::make_unique<SceneObject>(src.name());
  o->setLocalPosition(src.localPosition());
  o->setLocalRotation(src.localRotation());
  o->setLocalScale(src.localScale());
  if (const auto* r = src.getComponent<Renderer>()) {
    auto* g = o->add<Renderer>();
    g->mesh = r->mesh;
    g->color = r->color;
    for (size_t i = 0; i < r->slotCount(); ++i) g->materials.push_back(r->materialAt(i));
  }
  for (size_t i = 0; i < src.childCount(); ++i)
    if (!src.child(i)->getComponent<Camera>()) o->addChild(cloneLook(*src.child(i)));
  return o;
}

void fade(SceneObject& o, float alpha) {
  if (auto* r = o.getComponent<Renderer>()) {
    r->color.a = alpha;
    // Own copies: the shared materials are the real vehicles' paint.
    for (size_t i = 0; i < r->slotCount(); ++i)
      if (Material* m = r->ownMaterial(i)) m->color.a = alpha;
  }
  for (size_t i = 0; i < o.childCount(); ++i) fade(*o.child(i), alpha);
}

}  // namespace

SceneObject* makeGhost(Scene& scene, const SceneObject& vehicle, float alpha) {
  auto root = cloneLook(vehicle);
  root->setName("Ghost");
  root->setActive(false);
  SceneObject* ghost = scene.addRoot(std::move(root));
  fade(*ghost, alpha);  // own materials are made in the scene's library
  return ghost;
}

std::string bestRunFileName(int level) {
  return "best-level-" + std::to_string(level + 1) + ".replay";
}

}  // namespace vorn
