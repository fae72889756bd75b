// Runtime assets named in scene files: textures, materials (shared objects: changing one changes
// every model drawn with it), meshes and sound clips. They live in the run's AssetLibrary.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace vorn {

// A process-wide stamp, never reused: what is built from an asset (GPU buffers) remembers the
// stamp it was built from and compares that one number, not the asset's contents.
inline uint64_t nextAssetRevision() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}

struct Texture {
  std::string name;
  std::string file;  // PNG below the asset directory; empty for a generated texture
  Color color;       // generated textures: a plain colour (and the headless stand-in)
  // Optional checker pattern for generated textures (0 = plain colour).
  int checker = 0;
  Color color2;
  // A picture made in memory (a level being painted in the editor): RGBA rows, the first the
  // top, `pixelWidth` x `pixelHeight`; shared, so the renderer's copy of the settings is cheap.
  // Drawn in place of `file` when set; call changed() after editing the pixels.
  std::shared_ptr<const std::vector<uint8_t>> pixels;
  int pixelWidth = 0, pixelHeight = 0;
  // Stamped when the texture is added to a library; call changed() after editing it so that its
  // picture is made again. 0 (never stamped): the renderer compares its settings instead.
  uint64_t revision = 0;
  void changed() { revision = nextAssetRevision(); }
};

struct Material {
  std::string name;
  Color color;
  Texture* mainTexture = nullptr;
  // Ground blended from surface textures: `surfaceMap` is an image laid over the mesh's extent
  // (image row 0 at its -Z edge, column 0 at -X, one pixel per grid sample) whose red channel is
  // a surface id; `surfaces[id]` is drawn there, tiled every `tileMetres`, blending between
  // neighbouring pixels. Ids past the list draw the last surface. Up to 6 surfaces. With
  // `surfaceColors` the map is painted instead: a pixel is the surface of the nearest listed
  // colour (as a level's TerrainSurfaces reads the same picture).
  Texture* surfaceMap = nullptr;
  std::vector<Texture*> surfaces;
  std::vector<Color> surfaceColors;
  float tileMetres = 8;
};

struct ModelNode;

struct Mesh {
  std::string name;
  std::string shape = "box";  // box, cylinder, sphere, plane, wheel, terrain, road, quad, model
  Vec3 size{1, 1, 1};
  std::vector<float> params;  // shape-specific (segments, heights ...)
  float textureSpan = 10;     // terrain: metres per texture repeat; 0 = once over the whole grid
  // shape "model": node `part` of the glTF file `model` (below the asset directory), read when
  // the scene file loads (model_file.h).
  std::string model = {}, part = {};
  std::shared_ptr<const ModelNode> geometry = nullptr;
  // Stamped when the mesh is added to a library; call changed() after editing it so that its
  // drawn copy is rebuilt. 0 (a mesh never stamped): the renderer compares contents instead.
  uint64_t revision = 0;
  void changed() { revision = nextAssetRevision(); }
};

struct SoundClip {
  std::string name;
  std::string file;  // WAV/OGG below the asset directory; empty = generated tone
  float frequency = 440;
  float seconds = 0.3f;
};

}  // namespace vorn
