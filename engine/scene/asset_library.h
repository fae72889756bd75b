// The run's asset library: every texture, material, mesh and sound a scene file defines, by name.
// One library lasts the whole run and every scene that names an asset gets the same object, so a
// change the garage makes to a material is what the next scene draws with. A scene file that
// defines a name the library already holds reuses the object as it now stands (the first
// definition wins; a differing one is a warning). Tests may give a scene a library of its own.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/scene/asset_types.h"

namespace vorn {

enum class AssetKind { Texture, Material, Mesh, Sound };

class AssetLibrary {
 public:
  Texture* texture(const std::string& n) const { return find(textures_, n); }
  Material* material(const std::string& n) const { return find(materials_, n); }
  Mesh* mesh(const std::string& n) const { return find(meshes_, n); }
  SoundClip* sound(const std::string& n) const { return find(sounds_, n); }
  bool has(AssetKind kind, const std::string& n) const;

  Texture* addTexture(Texture t) {
    t.changed();
    return add(textures_, std::move(t));
  }
  Material* addMaterial(Material m) { return add(materials_, std::move(m)); }
  Mesh* addMesh(Mesh m) {
    m.changed();
    return add(meshes_, std::move(m));
  }
  SoundClip* addSound(SoundClip s) { return add(sounds_, std::move(s)); }

  // The scene-file text an asset was defined with and the file that defined it, kept so that a
  // later scene naming the same asset can be checked against it.
  struct Definition {
    std::string text;
    std::string file;
  };
  void noteDefinition(AssetKind kind, const std::string& n, Definition d);
  const Definition* definitionOf(AssetKind kind, const std::string& n) const;

  // Moves every asset of `staged` in (a scene file's assets once the whole file has loaded).
  // Objects keep their addresses. Names already held here stay as they are.
  void adopt(AssetLibrary&& staged);

  const std::map<std::string, std::unique_ptr<Texture>>& textures() const { return textures_; }
  const std::map<std::string, std::unique_ptr<Material>>& materials() const { return materials_; }

 private:
  template <class T>
  static T* find(const std::map<std::string, std::unique_ptr<T>>& m, const std::string& n) {
    auto it = m.find(n);
    return it == m.end() ? nullptr : it->second.get();
  }
  template <class T>
  static T* add(std::map<std::string, std::unique_ptr<T>>& m, T v) {
    auto& slot = m[v.name];
    slot = std::make_unique<T>(std::move(v));
    return slot.get();
  }
  template <class T>
  static void moveIn(std::map<std::string, std::unique_ptr<T>>& to,
                     std::map<std::string, std::unique_ptr<T>>& from) {
    for (auto& [name, p] : from)
      if (!to.count(name)) to[name] = std::move(p);
    from.clear();
  }
  std::map<std::string, std::unique_ptr<Texture>> textures_;
  std::map<std::string, std::unique_ptr<Material>> materials_;
  std::map<std::string, std::unique_ptr<Mesh>> meshes_;
  std::map<std::string, std::unique_ptr<SoundClip>> sounds_;
  std::map<std::pair<AssetKind, std::string>, Definition> definitions_;
};

}  // namespace vorn
