// The four looks a level can wear, as the game's own levels were first written with them: the
// pictures each surface is drawn with, the sky and fog, and the sun. A look changes what is
// drawn, never how the ground drives.
#pragma once

#include <array>

#include "content/editor/edit_level.h"

namespace vorn {

struct BiomeLook {
  std::array<const char*, kPaintCount> pictures;  // per surface; null: the surface's own picture
  std::array<int, 3> sky;
  double fog;
  int sunPitch, sunYaw;
  bool sunColours;  // false: the game's usual sun and ambient light
  std::array<int, 3> sunColor, ambient;
};

const BiomeLook& biomeLook(Biome b);

// How each surface drives, as every level file lists them (grip, rolling resistance, drag), and
// the paint it has in the surface map.
struct SurfaceDrive {
  std::array<int, 3> paint;
  double grip, rolling, drag;
};
const SurfaceDrive& surfaceDrive(Paint p);

}  // namespace vorn
