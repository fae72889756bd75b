// Runtime assets named in scene files: textures, materials (shared objects: changing one changes
// every model drawn with it), meshes and sound clips. A scene owns its library.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace vorn {

struct Texture {
  std::string name;
  std::string file;  // PNG below the asset directory; empty for a generated texture
  Color color;       // generated textures: a plain colour (and the headless stand-in)
  // Optional checker pattern for generated textures (0 = plain colour).
  int checker = 0;
  Color color2;
};

struct Material {
  std::string name;
  Color color;
  Texture* mainTexture = nullptr;
};

struct Mesh {
  std::string name;
  std::string shape = "box";  // box, cylinder, sphere, plane, wheel, terrain, road, quad
  Vec3 size{1, 1, 1};
  std::vector<float> params;  // shape-specific (segments, heights ...)
  float textureSpan = 10;     // terrain: metres per texture repeat; 0 = once over the whole grid
};

struct SoundClip {
  std::string name;
  std::string file;  // WAV/OGG below the asset directory; empty = generated tone
  float frequency = 440;
  float seconds = 0.3f;
};

class AssetLibrary {
 public:
  Texture* texture(const std::string& n) const { return find(textures_, n); }
  Material* material(const std::string& n) const { return find(materials_, n); }
  Mesh* mesh(const std::string& n) const { return find(meshes_, n); }
  SoundClip* sound(const std::string& n) const { return find(sounds_, n); }

  Texture* addTexture(Texture t) { return add(textures_, std::move(t)); }
  Material* addMaterial(Material m) { return add(materials_, std::move(m)); }
  Mesh* addMesh(Mesh m) { return add(meshes_, std::move(m)); }
  SoundClip* addSound(SoundClip s) { return add(sounds_, std::move(s)); }

  // Copies made for one renderer; owned here so that they die with the scene.
  Material* ownCopy(const Material& m) {
    copies_.push_back(std::make_unique<Material>(m));
    return copies_.back().get();
  }

  const std::map<std::string, std::unique_ptr<Texture>>& textures() const { return textures_; }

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
  std::map<std::string, std::unique_ptr<Texture>> textures_;
  std::map<std::string, std::unique_ptr<Material>> materials_;
  std::map<std::string, std::unique_ptr<Mesh>> meshes_;
  std::map<std::string, std::unique_ptr<SoundClip>> sounds_;
  std::vector<std::unique_ptr<Material>> copies_;
};

}  // namespace vorn
