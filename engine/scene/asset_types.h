// Runtime assets named in scene files: textures, materials (shared objects: changing one changes
// every model drawn with it), meshes and sound clips. They live in the run's AssetLibrary.
#pragma once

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

struct ModelNode;

struct Mesh {
  std::string name;
  std::string shape = "box";  // box, cylinder, sphere, plane, wheel, terrain, road, quad, model
  Vec3 size{1, 1, 1};
  std::vector<float> params;  // shape-specific (segments, heights ...)
  // shape "model": node `part` of the glTF file `model` (below the asset directory), read when
  // the scene file loads (model_file.h).
  std::string model = {}, part = {};
  std::shared_ptr<const ModelNode> geometry = nullptr;
};

struct SoundClip {
  std::string name;
  std::string file;  // WAV/OGG below the asset directory; empty = generated tone
  float frequency = 440;
  float seconds = 0.3f;
};

}  // namespace vorn
