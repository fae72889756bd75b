// Height images for TerrainShape, read with stb_image (Debian's libstb carries the decoder).
#include <stb_image.h>

#include <filesystem>
#include <string>

#include "engine/base/log.h"
#include "engine/physics/image_reason.h"
#include "engine/physics/shapes.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"

namespace vorn {

bool TerrainShape::loadImage() {
  Runtime* rt = Runtime::current();
  // An absolute `image` stays as it is.
  std::filesystem::path file = rt ? rt->assetDir() / image : std::filesystem::path(image);
  int w = 0, h = 0, channels = 0;
  // Measured before decoding: a small file may claim a picture of gigabytes.
  if (stbi_info(file.string().c_str(), &w, &h, &channels) &&
      (w > kMaxTerrainSamples || h > kMaxTerrainSamples)) {
    Log::warning("TerrainShape on " + object().path() + ": the height image " + file.string() +
                 " is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
                 std::to_string(kMaxTerrainSamples) + " a side");
    return false;
  }
  // 16 bits per sample: 8-bit images are widened, 16-bit ones keep their precision.
  stbi_us* px = stbi_load_16(file.string().c_str(), &w, &h, &channels, 1);
  if (!px) {
    Log::warning("TerrainShape on " + object().path() + ": cannot read the height image " +
                 file.string() + " (" + imageFailureReason() + ")");
    return false;
  }
  if (w < 2 || h < 2) {
    stbi_image_free(px);
    Log::warning("TerrainShape on " + object().path() + ": the height image " + file.string() +
                 " must be at least 2x2 pixels");
    return false;
  }
  columns = w;
  rows = h;
  heights.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < heights.size(); ++i) heights[i] = static_cast<float>(px[i]) / 65535.0f;
  heightsChanged();
  stbi_image_free(px);
  return true;
}

}  // namespace vorn
