// The ground of a level as its heightmap gives it: heights at any ground position, so that what a
// level file places by x and z stands on the terrain the physics drives on.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace vorn {

class LevelGround {
 public:
  // `width` metres across X and `length` along Z, centred on the origin; white is `height`
  // metres. The image's samples are as far apart along Z as along X, so its proportions are the
  // ground's. False, with the reason, when the image cannot be read or has other proportions.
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
