// What a level file may hold: the range of every number by the entry it is read under, and the
// caps on lists and pictures that keep a level's load under two seconds and its memory to a few
// tens of megabytes. A new key of the level file adds its row here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorn {

struct NumberRange {
  const char* pattern;  // the entry's path, each list index as "#" ("/obstacles/#/pitch")
  double lo, hi;
  bool above;        // lo itself is out of range
  const char* what;  // "an angle in degrees"
};

// The range of the number at `pattern`; `last` is the entry's own last step (a list index), so
// that a tuple's elements can have ranges of their own ("/route/#/2", the speed). Numbers without
// a row of their own get a wide finite range.
const NumberRange& numberRange(const std::string& pattern, const std::string& last);
std::string describe(const NumberRange& r);  // "an angle in degrees from -720 to 720"

// The most entries the list under `key` may have.
size_t listCap(const std::string& key);

inline constexpr size_t kMaxLevelFileBytes = 4u << 20;
inline constexpr size_t kMaxLevelText = 500;
inline constexpr int64_t kMaxSceneryPerArea = 5000;
inline constexpr int64_t kMaxScenery = 5000;      // in all the areas of a level
inline constexpr int kMaxMovableObstacles = 100;  // crates and barrels: bodies the physics moves
inline constexpr int kMaxSurfaceMapSide = 2048;

}  // namespace vorn
