// Surface maps for TerrainSurfaces, read with stb_image.
#include "engine/physics/terrain_surfaces.h"

#include <stb_image.h>

#include <filesystem>

#include "engine/base/log.h"
#include "engine/physics/image_reason.h"
#include "engine/physics/shapes.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"

namespace vorn {
namespace {
// Bounds-checked read that lets the per-surface lists be shorter than colors. The -1 that
// surfaceAt returns for no surface also ends up at the fallback.
float entry(const std::vector<float>& v, int i, float otherwise) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : otherwise;
}
}  // namespace

bool TerrainSurfaces::load() {
  // Set before anything can fail, so an unusable map costs one attempt and one warning, not one
  // per lookup.
  tried_ = true;
  const std::string where = "TerrainSurfaces on " + object().path();
  // Each cell stores its colour's index in a uint8_t, which the limit of 255 colours keeps in
  // range.
  if (colors.empty() || colors.size() > 255) {
    Log::warning(where + ": it needs 1 to 255 surface colours; the ground has no surfaces");
    return false;
  }
  Runtime* rt = Runtime::current();
  std::filesystem::path file = rt ? rt->assetDir() / image : std::filesystem::path(image);
  int w = 0, h = 0, channels = 0;
  if (stbi_info(file.string().c_str(), &w, &h, &channels) &&
      (w > kMaxSurfaceMapSide || h > kMaxSurfaceMapSide)) {
    Log::warning(where + ": the surface map " + file.string() + " is larger than " +
                 std::to_string(kMaxSurfaceMapSide) + " pixels a side; the ground has no surfaces");
    return false;
  }
  // Asking for 3 channels makes the decoder deliver RGB whatever the file holds, which the 3 * i
  // stride below relies on.
  stbi_uc* px = stbi_load(file.string().c_str(), &w, &h, &channels, 3);
  if (!px) {
    Log::warning(where + ": cannot read the surface map " + file.string() + " (" +
                 imageFailureReason() + "); the ground has no surfaces");
    return false;
  }
  width_ = w;
  height_ = h;
  cells_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < cells_.size(); ++i) {
    float r = px[3 * i] / 255.0f, g = px[3 * i + 1] / 255.0f, b = px[3 * i + 2] / 255.0f;
    // Larger than any real distance: with channels from 0 to 1 the squared distance is at most 3.
    float best = 1e9f;
    for (size_t s = 0; s < colors.size(); ++s) {
      float dr = r - colors[s].r, dg = g - colors[s].g, db = b - colors[s].b;
      float d = dr * dr + dg * dg + db * db;
      // The strict comparison lets the earlier entry win when two listed colours are equally near.
      if (d < best) {
        best = d;
        cells_[i] = static_cast<uint8_t>(s);
      }
    }
  }
  stbi_image_free(px);
  return true;
}

int TerrainSurfaces::surfaceAt(Vec3 world) {
  if (!tried_) load();
  // A failed load leaves no cells, so every lookup then reports no surface.
  if (cells_.empty()) return -1;
  if (object().components().size() != shapeSeenAt_) {
    shapeSeenAt_ = object().components().size();
    shape_ = object().getComponent<TerrainShape>();
  }
  const TerrainShape* shape = shape_;
  // Two samples a side are the least that give a span above zero to divide by. A terrain sized by
  // its height image has no columns or rows until that image is loaded.
  if (!shape || shape->columns < 2 || shape->rows < 2) return -1;
  // The map spans the terrain grid exactly, whatever its own resolution.
  Vec3 local = object().rotation().conjugate() * (world - object().position());
  float spanX = static_cast<float>(shape->columns - 1) * shape->spacing;
  float spanZ = static_cast<float>(shape->rows - 1) * shape->spacing;
  float u = (local.x - shape->center.x) / spanX + 0.5f;
  float v = (local.z - shape->center.z) / spanZ + 0.5f;
  // Written as a negated range test so that NaN, which fails every comparison, is also rejected
  // before the casts to int.
  if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return -1;
  // Adding 0.5 rounds to the nearest pixel, with the first and last pixels on the grid's edges.
  // For 101 columns 2 m apart the span is 200 m; a local x of 50 with no centre offset gives u =
  // 0.75, and on a map 512 wide 0.75 * 511 + 0.5 = 383.75, so column 383.
  int x = static_cast<int>(u * static_cast<float>(width_ - 1) + 0.5f);
  int y = static_cast<int>(v * static_cast<float>(height_ - 1) + 0.5f);
  return cells_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

// Grip is a factor, so its neutral value is 1; rolling and drag are resistances, so theirs is 0.
float TerrainSurfaces::gripOf(int surface) const {
  return entry(grip, surface, 1);
}
float TerrainSurfaces::rollingOf(int surface) const {
  return entry(rolling, surface, 0);
}
float TerrainSurfaces::dragOf(int surface) const {
  return entry(drag, surface, 0);
}

Surface TerrainSurfaces::kindOf(int surface) {
  // The names are turned into kinds once and again only when their number changes, which spares
  // the wheels string comparisons on each lookup.
  if (kinds_.size() != names.size()) {
    kinds_.assign(names.size(), Surface::Dirt);
    for (size_t i = 0; i < names.size(); ++i) surfaceFromName(names[i], kinds_[i]);
  }
  return surface >= 0 && static_cast<size_t>(surface) < kinds_.size()
             ? kinds_[static_cast<size_t>(surface)]
             : Surface::Dirt;
}

}  // namespace vorn
