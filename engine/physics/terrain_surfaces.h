// What the ground is made of, cell by cell: a painted surface map over the TerrainShape of the same
// object. Each listed surface has the colour it is painted with and how it drives: `grip` scales
// the tyres' friction slip, `rolling` is rolling resistance as a share of the weight on a wheel,
// `drag` slows a wheel wading through it (newtons per kilogram on the wheel per (m/s)^2). A pixel
// is the surface of the nearest listed colour. `names` says what each one is for the wheels'
// sounds and spray ("dirt", "gravel", "mud", "water", "grass", "rock"; anything else or none reads
// as dirt). The map is read once, on the first lookup.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/vehicle_feed.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace vorn {

class TerrainShape;

class TerrainSurfaces : public Component {
 public:
  // The largest surface map read, pixels a side.
  static constexpr int kMaxSurfaceMapSide = 4096;
  std::string image;  // RGB PNG below the asset directory, row 0 at the -Z edge
  std::vector<Color> colors;
  std::vector<float> grip;         // per surface; a missing entry reads as 1
  std::vector<float> rolling;      // per surface; a missing entry reads as 0
  std::vector<float> drag;         // per surface; a missing entry reads as 0
  std::vector<std::string> names;  // per surface; a missing entry reads as dirt

  // The surface under a world point (index into `colors`), -1 off the map or with no usable map.
  int surfaceAt(Vec3 world);
  float gripOf(int surface) const;
  float rollingOf(int surface) const;
  float dragOf(int surface) const;
  Surface kindOf(int surface);

 private:
  bool load();
  bool tried_ = false;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> cells_;  // surface index per pixel
  // The terrain the map lies on, looked up again only when the object's component count changes
  // (components are added to a live object, never taken off it): wheels ask every step.
  const TerrainShape* shape_ = nullptr;
  size_t shapeSeenAt_ = static_cast<size_t>(-1);
  std::vector<Surface> kinds_;  // per name, made on the first lookup
};

}  // namespace vorn
