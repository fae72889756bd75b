// Collision shapes. A shape belongs to the RigidBody on its own object or, failing that, on the
// nearest ancestor; `center` is an offset in the shape object's frame. Sizes are metres and are
// multiplied by the object's scale (and its parents'). Mesh and terrain shapes only suit static
// and kinematic bodies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace vorn {

class Shape : public Component {
 public:
  Vec3 center;
  // Warns about a shape that no body will ever use.
  void awake() override;
  // The type's scene name, for messages.
  virtual const char* shapeName() const = 0;
};

class BoxShape : public Shape {
 public:
  const char* shapeName() const override { return "BoxShape"; }
  Vec3 size{1, 1, 1};  // full edge lengths
};

class SphereShape : public Shape {
 public:
  const char* shapeName() const override { return "SphereShape"; }
  float radius = 0.5f;
};

// Along the object's Y axis; `height` includes both caps.
class CapsuleShape : public Shape {
 public:
  const char* shapeName() const override { return "CapsuleShape"; }
  float radius = 0.5f;
  float height = 2;
};

// A static triangle mesh: three indices per triangle into `vertices`.
class MeshShape : public Shape {
 public:
  const char* shapeName() const override { return "MeshShape"; }
  std::vector<Vec3> vertices;
  std::vector<int> indices;
};

// Heightfield terrain: `columns` x `rows` samples `spacing` metres apart, columns along +X and
// rows along +Z, centred on the object's origin in X and Z; a height of 0 lies at the object's Y.
// Heights come from `heights` (row by row, columns*rows values) or, when `image` is set, from a
// grayscale PNG below the asset directory (one sample per pixel, image row 0 at the -Z edge,
// black 0 and white 1), in both cases multiplied by `heightScale`.
class TerrainShape : public Shape {
 public:
  // The largest height image read, samples a side (a 4097x4097 grid is 64 MB of heights).
  static constexpr int kMaxTerrainSamples = 4097;
  const char* shapeName() const override { return "TerrainShape"; }
  int columns = 0;
  int rows = 0;
  float spacing = 1;
  float heightScale = 1;
  std::vector<float> heights;
  std::string image;
  // Bumped by loadImage; game code that edits `heights` in place calls heightsChanged() so that
  // the drawn ground follows (a new vector, size or grid setting is noticed without it).
  uint64_t revision = 0;
  void heightsChanged() { ++revision; }
  // Metres per repeat of the ground's texture; 0 lays the texture once over the whole grid (a
  // painted map of the ground, image row 0 at the -Z edge).
  float textureSpan = 10;

  // Reads `image` into `heights`, `columns` and `rows`; false (and one warning) if it cannot.
  // Done once when the body is built; the renderer may call it to draw the same ground.
  bool loadImage();
  // Height of a sample (scaled), 0 outside the grid.
  float heightAt(int column, int row) const;
  bool valid() const;
};

}  // namespace vorn
