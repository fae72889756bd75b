// Where a reset puts a stranded vehicle back: the nearest route point at or behind the one it
// passed that stands on level ground with room ahead to get going, so that a vehicle that came
// to grief in a ditch or on a bank is not put back into it. Pure geometry over a ground probe, so
// that it holds for any level's shape.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/math.h"

namespace vorn {

// The ground's height at (x, z), or nothing where there is no ground.
using GroundHeight = std::function<std::optional<float>(float x, float z)>;

struct ResetRoom {
  float levelDegrees = 8;   // the steepest the ground under the vehicle may be
  float aheadMetres = 10;   // how far along the route the way on must be open
  float aheadDegrees = 14;  // the steepest step up or down on that way (a ditch's edge is more)
  float searchMetres = 80;  // how far back it looks; past that it takes the best point it saw
};

// The index of the route point to reset to, searching back from `from`. Among the points within
// `searchMetres` behind it, the nearest that fits; when none does, the one nearest to fitting.
std::size_t chooseResetPoint(const std::vector<Vec3>& route, std::size_t from,
                             const GroundHeight& ground, const ResetRoom& room = {});

}  // namespace vorn
