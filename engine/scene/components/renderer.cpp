#include "engine/scene/components/renderer.h"

#include "engine/scene/scene.h"

namespace vorn {

Material* Renderer::ownMaterial(size_t slot) {
  if (slot >= materials.size()) return nullptr;
  if (own_.empty()) {
    Scene* s = scene();
    for (Material* m : materials) {
      Material copy = m ? *m : Material{};
      copy.name += " (own)";
      own_.push_back(s ? s->assets().ownCopy(copy) : nullptr);
    }
  }
  return own_[slot];
}

Material* Renderer::materialAt(size_t slot) const {
  if (slot >= materials.size()) return nullptr;
  return own_.empty() ? materials[slot] : own_[slot];
}

}  // namespace vorn
