// OpenGL objects made from scene assets, cached per asset object: meshes per Mesh, textures per
// Texture. Lookups happen every draw, so a material whose texture was swapped shows the new one
// in the same frame. A mesh entry keeps the mesh's revision stamp (Mesh::changed) and is rebuilt
// when the stamp differs, so a freed mesh whose address a new one reuses is never drawn stale;
// a texture entry likewise keeps the texture's stamp (or, unstamped, a copy of its settings).
// Entries unused for a while are freed. Mesh vertex
// arrays have locations 3-10 enabled as per-instance attributes for the scene renderer.
// Needs a current GL context for every call (and for destruction).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh_builder.h"
#include "engine/scene/assets.h"

namespace vorn::render {

struct FrameStats {
  int drawCalls = 0;
  long triangles = 0;
  double bakeMs = 0;  // grounds baked during the frame (once a level, on its first frame drawn)
};

// Compiles and links; 0 and the driver's message in `error` on failure.
unsigned int buildProgram(const char* vertexSource, const char* fragmentSource, std::string* error);

struct GpuMesh {
  unsigned int vao = 0, vbo = 0, ibo = 0;
  std::vector<SubMesh> submeshes;
  std::vector<MeshChunk> chunks;
  Vec3 boundsMin, boundsMax;
  bool doubleSided = false;
  bool patched = false;  // a terrain: drawn patch by patch, each at its level of detail
  uint32_t indexCount = 0;
};

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  const GpuMesh& get(const Mesh& mesh);
  // Frees meshes not drawn during the last `frames` calls of endFrame.
  void endFrame(int frames = 600);
  size_t size() const { return map_.size(); }

 private:
  struct Entry {
    Mesh source;
    GpuMesh gpu;
    int64_t lastUsed = 0;
  };
  static void release(GpuMesh& g);
  std::unordered_map<const Mesh*, Entry> map_;
  int64_t frame_ = 0;
};

// A surface map turned into blend weights: texture `low` holds ids 0-3 in its channels, `high`
// ids 4-5, each 1 where the pixel's id is that one, so linear filtering blends neighbours.
struct SurfaceWeights {
  unsigned int low = 0, high = 0;
  int width = 1, height = 1;
};

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  void setAssetDir(std::filesystem::path dir) { assetDir_ = std::move(dir); }
  // The GL texture for `t`; a 1x1 white texture for nullptr. A file that cannot be read is one
  // warning line and then drawn as the texture's colour.
  unsigned int get(const Texture* t);
  // Pixel size of what get() made for `t` (1x1 for nullptr or a plain colour).
  void size(const Texture* t, int* width, int* height);
  unsigned int white() const { return white_; }
  // The weights of a surface-id map (`surfaces` names how many ids there are; larger ids count
  // as the last). An unreadable map is one warning and then every pixel is surface 0.
  // With `colors` (a painted map) a pixel is the id of the nearest listed colour instead.
  const SurfaceWeights& surfaceWeights(const Texture& map, int surfaces,
                                       const std::vector<Color>& colors = {});
  void endFrame(int frames = 600);
  size_t size() const { return map_.size(); }

 private:
  struct Entry {
    Texture source;
    unsigned int id = 0;
    int width = 1, height = 1;
    int64_t lastUsed = 0;
  };
  struct WeightEntry {
    Texture source;
    int surfaces = 0;
    std::vector<Color> colors;
    SurfaceWeights weights;
    int64_t lastUsed = 0;
  };
  unsigned int make(const Texture& t, int* width, int* height);
  // RGBA rows of an image file below the asset directory, first row the top; false if unreadable.
  bool readImage(const std::string& file, std::vector<uint8_t>* rgba, int* w, int* h,
                 std::string* why) const;
  std::filesystem::path assetDir_;
  std::unordered_map<const Texture*, Entry> map_;
  std::unordered_map<const Texture*, WeightEntry> weights_;
  unsigned int white_ = 0;
  int64_t frame_ = 0;
};

// A square depth texture read by shadow lookups (filtered comparison, clamped edges) and a
// framebuffer that draws depth only into it. The bound framebuffer stays bound; false, with
// nothing made, when the driver refuses the pair.
bool makeDepthTarget(int size, unsigned int* texture, unsigned int* framebuffer);

// Uploads RGBA8 rows; `topFirst` rows are flipped so that texture v = 0 is the image's bottom.
unsigned int uploadRgba(const uint8_t* rgba, int width, int height, bool topFirst, bool mipmaps,
                        bool nearest);

}  // namespace vorn::render
