// The ground of a level as its heightmap gives it: heights at any ground position, so that what a
// level file places by x and z stands on the terrain the physics drives on.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace vorn {

// True when `file` starts with the PNG signature.
bool isPngFile(const std::filesystem::path& file);
// Why the image decoder refused the last picture; it gives no reason for some damaged files.
std::string pictureFailure();

class LevelGround {
 public:
  // What a level's heightmap may be: 16-bit grayscale, this many samples a side.
  static constexpr int kMinSamples = 65;
  static constexpr int kMaxSamples = 1025;

  // `width` metres across X and `length` along Z, centred on the origin; white is `height`
  // metres. The image's samples are as far apart along Z as along X, so its proportions are the
  // ground's. False, with `error` saying what was expected and what was found, when the image is
  // not such a heightmap.
  bool load(const std::filesystem::path& png, float width, float length, float height,
            std::string& error);
  // Height at ground position (x, z) between the samples; clamped to the edge outside.
  float heightAt(Vec2 p) const;
  bool inside(Vec2 p) const;
  float width() const { return width_; }
  float length() const { return length_; }
  float height() const { return height_; }
  float spacing() const { return width_ / static_cast<float>(columns_ - 1); }
  float lowest() const { return lowest_; }

 private:
  int columns_ = 0, rows_ = 0;
  float width_ = 0, length_ = 0, height_ = 0, lowest_ = 0;
  std::vector<float> h_;  // metres, row 0 at -Z
};

}  // namespace vorn
