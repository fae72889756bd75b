/*
 * Converts between surface names and Surface values through one table, whose order must match the
 * enumerators because an index is cast straight to a Surface.
 */
#include "engine/audio/vehicle_feed.h"

#include <array>

namespace vorn {
namespace {
constexpr std::array<const char*, kSurfaceCount> kNames{"dirt",  "gravel", "mud",
                                                        "water", "grass",  "rock"};
}

bool surfaceFromName(std::string_view name, Surface& out) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) {
      out = static_cast<Surface>(i);
      return true;
    }
  // out keeps its old value when no name matches.
  return false;
}

const char* surfaceName(Surface s) {
  size_t i = static_cast<size_t>(s);
  return i < kNames.size() ? kNames[i] : "dirt";
}

}  // namespace vorn
