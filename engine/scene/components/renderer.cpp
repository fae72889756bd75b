#include "engine/scene/components/renderer.h"

namespace vorn {

Material* Renderer::ownMaterial(size_t slot) {
  if (slot >= materials.size()) return nullptr;
  // Every slot is copied on the first call; slots added to the list since then get theirs when
  // first asked for, so own_ never falls short of a slot in range.
  if (own_.empty() || slot >= own_.size()) {
    while (own_.size() < materials.size()) {
      Material* m = materials[own_.size()];
      auto copy = std::make_unique<Material>(m ? *m : Material{});
      copy->name += " (own)";
      own_.push_back(std::move(copy));
    }
  }
  return own_[slot].get();
}

Material* Renderer::materialAt(size_t slot) const {
  if (slot >= materials.size()) return nullptr;
  return slot < own_.size() ? own_[slot].get() : materials[slot];
}

}  // namespace vorn
