/*
 * Lookup by kind, the record of what each asset was defined with, and the merge of a staged
 * library into this one. Definitions are keyed by kind and name together, so a mesh and a material
 * may share a name without sharing a record.
 */
#include "engine/scene/asset_library.h"

namespace vorn {

bool AssetLibrary::has(AssetKind kind, const std::string& n) const {
  switch (kind) {
    case AssetKind::Texture:
      return texture(n) != nullptr;
    case AssetKind::Material:
      return material(n) != nullptr;
    case AssetKind::Mesh:
      return mesh(n) != nullptr;
    case AssetKind::Sound:
      return sound(n) != nullptr;
  }
  return false;
}

void AssetLibrary::noteDefinition(AssetKind kind, const std::string& n, Definition d) {
  // Replaces an earlier record under the same key, unlike adopt, which keeps it.
  definitions_[{kind, n}] = std::move(d);
}

const AssetLibrary::Definition* AssetLibrary::definitionOf(AssetKind kind,
                                                           const std::string& n) const {
  auto it = definitions_.find({kind, n});
  return it == definitions_.end() ? nullptr : &it->second;
}

void AssetLibrary::adopt(AssetLibrary&& staged) {
  moveIn(textures_, staged.textures_);
  moveIn(materials_, staged.materials_);
  moveIn(meshes_, staged.meshes_);
  moveIn(sounds_, staged.sounds_);
  // try_emplace leaves a key already here untouched, so the kept text still describes the object
  // that moveIn kept.
  for (auto& [key, d] : staged.definitions_) definitions_.try_emplace(key, std::move(d));
  staged.definitions_.clear();
}

}  // namespace vorn
