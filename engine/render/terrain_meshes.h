// Terrain drawn from the physics heightfield itself: a Renderer with no mesh (or a "terrain" mesh
// without heights) on an object with a TerrainShape draws the shape's grid, so that a scene gives
// the heights once and the ground drawn is the ground driven on.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/shapes.h"
#include "engine/scene/assets.h"

namespace vorn::render {

class TerrainMeshes {
 public:
  // The "terrain" Mesh of the shape's grid, laid out as the physics lays the shape out in the
  // object's frame (add the shape's `center`). Made once and made again when the shape's grid
  // changes: its size, spacing, height scale, height vector or revision (heightsChanged()); the
  // heights themselves are never compared. A shape with an `image` and no heights yet reads its
  // image first. Null, with one warning for as long as the shape stays as it is, when the shape
  // holds no usable grid.
  const Mesh* meshFor(TerrainShape& shape);
  // Forgets shapes not drawn during the last `frames` calls.
  void endFrame(int frames = 600);
  size_t size() const { return map_.size(); }

 private:
  struct Entry {
    Mesh mesh;
    int columns = 0, rows = 0;
    float spacing = 0, heightScale = 0, textureSpan = 10;
    size_t heightCount = 0;
    const float* heightData = nullptr;
    uint64_t revision = 0;
    bool failed = false;
    bool imageTried = false;
    int64_t lastUsed = 0;
  };
  static bool sameGrid(const Entry& e, const TerrainShape& s);
  std::unordered_map<const TerrainShape*, Entry> map_;
  int64_t frame_ = 0;
};

}  // namespace vorn::render
