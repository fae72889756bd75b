// Height images for level files, read with stb_image as the terrain's own shape reads them.
#include "content/level/level_ground.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace vorn {

bool isPngFile(const std::filesystem::path& file) {
  static constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  char head[8] = {};
  std::ifstream in(file, std::ios::binary);
  return in.read(head, sizeof head) && std::equal(head, head + 8, kSignature);
}

std::string pictureFailure() {
  const char* why = stbi_failure_reason();
  return why && *why ? why : "not an image the decoder can read";
}

bool LevelGround::load(const std::filesystem::path& png, float width, float length, float height,
                       std::string& error) {
  const std::string name = png.filename().generic_string();
  const std::string rule = "a 16-bit grayscale PNG of " + std::to_string(kMinSamples) + " to " +
                           std::to_string(kMaxSamples) + " pixels a side";
  int w = 0, h = 0, channels = 0;
  // The header first: a small file may claim a picture of gigabytes.
  if (!isPngFile(png) || !stbi_info(png.string().c_str(), &w, &h, &channels)) {
    error = "expected " + rule + ", found " + name + " unreadable (" +
            (isPngFile(png) ? pictureFailure() : std::string("not a PNG file")) + ")";
    return false;
  }
  if (std::min(w, h) < kMinSamples || std::max(w, h) > kMaxSamples || channels != 1 ||
      !stbi_is_16_bit(png.string().c_str())) {
    error = "expected " + rule + ", found " + name + " of " + std::to_string(w) + "x" +
            std::to_string(h) + " pixels, " + std::to_string(channels) + " channel" +
            (channels == 1 ? "" : "s") +
            (stbi_is_16_bit(png.string().c_str()) ? ", 16-bit" : ", 8-bit");
    return false;
  }
  stbi_us* px = stbi_load_16(png.string().c_str(), &w, &h, &channels, 1);
  if (!px) {
    error = "expected " + rule + ", found " + name + " damaged (" + pictureFailure() + ")";
    return false;
  }
  // The terrain lays the samples on one square grid: a length that does not fit the image's rows
  // would stretch the ground the physics drives on away from the one drawn and placed on.
  const float along = length / static_cast<float>(h - 1),
              across = width / static_cast<float>(w - 1);
  if (std::fabs(along - across) > 0.01f * across) {
    stbi_image_free(px);
    error = "expected a heightmap in the terrain's proportions, found " + name + " of " +
            std::to_string(w) + "x" + std::to_string(h) + " pixels, which does not fit " +
            std::to_string(static_cast<int>(width)) + " x " +
            std::to_string(static_cast<int>(length)) + " m with square cells";
    return false;
  }
  columns_ = w;
  rows_ = h;
  width_ = width;
  length_ = length;
  height_ = height;
  h_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < h_.size(); ++i) h_[i] = static_cast<float>(px[i]) / 65535.0f * height;
  stbi_image_free(px);
  lowest_ = *std::min_element(h_.begin(), h_.end());
  return true;
}

bool LevelGround::inside(Vec2 p) const {
  return std::fabs(p.x) <= width_ * 0.5f && std::fabs(p.y) <= length_ * 0.5f;
}

float LevelGround::heightAt(Vec2 p) const {
  // Everything placed was checked to be finite; a NaN that slipped through reads as the centre
  // rather than as an index.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) p = {0, 0};
  float gx = std::clamp((p.x / width_ + 0.5f) * static_cast<float>(columns_ - 1), 0.0f,
                        static_cast<float>(columns_ - 1));
  float gz = std::clamp((p.y / length_ + 0.5f) * static_cast<float>(rows_ - 1), 0.0f,
                        static_cast<float>(rows_ - 1));
  int x0 = std::min(static_cast<int>(gx), columns_ - 2),
      z0 = std::min(static_cast<int>(gz), rows_ - 2);
  float tx = gx - static_cast<float>(x0), tz = gz - static_cast<float>(z0);
  auto s = [&](int x, int z) { return h_[static_cast<size_t>(z) * columns_ + x]; };
  // The physics splits each cell into two triangles; between samples the two agree to within the
  // cell's curvature, which the smooth ground of a level keeps small.
  float a = s(x0, z0) + (s(x0 + 1, z0) - s(x0, z0)) * tx;
  float c = s(x0, z0 + 1) + (s(x0 + 1, z0 + 1) - s(x0, z0 + 1)) * tx;
  return a + (c - a) * tz;
}

}  // namespace vorn
