/*
 * Bounds the numbers and list lengths of a level file and words the number ranges for its error
 * messages. numberRange() looks a number up by its place in the file, with list indexes written as
 * "#", and describe() turns the range it finds into the phrase shown when a value is refused.
 * listCap() looks up a list's longest length by its key. Both lookups fall back to a general limit
 * for a place the tables do not name, so a misspelt entry changes a limit without raising an
 * error.
 */
#include "content/level/level_limits.h"

#include <cstdio>

namespace vorn {
namespace {

// Ground positions are checked against the terrain besides; these bounds keep them finite first.
constexpr double kFar = 10000;

// A last part that is a digit, as in "/route/#/2", gives one list position a range of its own,
// ahead of the "/route/#/#" entry for the others. Patterns have to match the reader's keys letter
// for letter.
constexpr NumberRange kRanges[] = {
    {"/terrain/size", 16, 4000, false, "a terrain size in metres"},
    {"/terrain/length", 16, 4000, false, "a terrain length in metres"},
    {"/terrain/height", 0, 1000, true, "a terrain height in metres"},
    {"/surfaces/#/paint/#", 0, 255, false, "a colour channel"},
    {"/surfaces/#/grip", 0, 10, true, "a grip factor"},
    {"/surfaces/#/rolling", 0, 1, false, "a rolling resistance (share of the weight)"},
    {"/surfaces/#/drag", 0, 1, false, "a drag factor"},
    {"/start/at/#", -kFar, kFar, false, "a ground position in metres"},
    {"/start/yaw", -720, 720, false, "an angle in degrees"},
    {"/route/#/2", 0, 100, true, "a target speed in m/s"},
    {"/route/#/#", -kFar, kFar, false, "a ground position in metres"},
    {"/finish/at/#", -kFar, kFar, false, "a ground position in metres"},
    {"/finish/yaw", -720, 720, false, "an angle in degrees"},
    {"/finish/width", 1, 100, false, "a gate width in metres"},
    {"/coins/#/2", -20, 100, false, "a lift in metres"},
    {"/coins/#/#", -kFar, kFar, false, "a ground position in metres"},
    {"/boxes/#/2", -20, 100, false, "a lift in metres"},
    {"/boxes/#/#", -kFar, kFar, false, "a ground position in metres"},
    {"/obstacles/#/at/#", -kFar, kFar, false, "a ground position in metres"},
    {"/obstacles/#/size/#", 0, 100, true, "a size in metres"},
    {"/obstacles/#/yaw", -720, 720, false, "an angle in degrees"},
    {"/obstacles/#/pitch", -89, 89, false, "an angle in degrees"},
    {"/obstacles/#/lift", -100, 100, false, "a lift in metres"},
    {"/bridges/#/at/#", -kFar, kFar, false, "a ground position in metres"},
    {"/bridges/#/yaw", -720, 720, false, "an angle in degrees"},
    {"/bridges/#/length", 0, 500, true, "a bridge length in metres"},
    {"/bridges/#/width", 1, 50, false, "a bridge width in metres"},
    {"/fallZones/#/at/#", -kFar, kFar, false, "a world position in metres"},
    {"/fallZones/#/size/#", 0, 2 * kFar, true, "a size in metres"},
    {"/water/#/at/#", -kFar, kFar, false, "a ground position in metres"},
    {"/water/#/size/#", 0, 2 * kFar, true, "a size in metres"},
    {"/water/#/level", -kFar, kFar, false, "a height in metres"},
    {"/scenery/#/area/#", -kFar, kFar, false, "a ground position in metres"},
    {"/scenery/#/clearance", 0, 1000, false, "a clearance in metres"},
    {"/sky/color/#", 0, 255, false, "a colour channel"},
    {"/sky/fog", 0, 0.1, false, "a fog density"},
    {"/sun/pitch", 1, 90, false, "an angle in degrees"},
    {"/sun/yaw", -360, 360, false, "an angle in degrees"},
    {"/sun/color/#", 0, 255, false, "a colour channel"},
    {"/sun/ambient/#", 0, 255, false, "a colour channel"},
    {"/playArea/#", -kFar, kFar, false, "a ground position in metres"},
    {"/medals/silver", 0, 3600, true, "a time in seconds"},
    {"/medals/gold", 0, 3600, true, "a time in seconds"},
};
// Finite bounds, so that infinity and NaN are refused even for a number without an entry in the
// table.
constexpr NumberRange kAnyNumber = {"", -1e6, 1e6, false, "a number"};

struct ListCap {
  const char* key;
  size_t most;
};
// Each a few times what the shipped levels hold; at these the slowest load, of scenery scattered
// clear of a long route, stays well under two seconds.
constexpr ListCap kLists[] = {
    {"surfaces", 32}, {"route", 2000},   {"coins", 500}, {"boxes", 200},  {"obstacles", 300},
    {"bridges", 16},  {"fallZones", 32}, {"water", 32},  {"scenery", 32},
};

// %g keeps six significant digits and drops trailing zeros: 10000 gives "10000", 0.1 gives "0.1"
// and 1e6 gives "1e+06".
std::string shortNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

const NumberRange& numberRange(const std::string& pattern, const std::string& last) {
  std::string own = pattern;
  // Only the "#" is cut, the slash stays: "/route/#/#" with last "2" becomes "/route/#/2", the
  // speed. With last "0" it becomes "/route/#/0", which has no entry, so the second loop finds the
  // range of "/route/#/#".
  if (own.size() >= 2 && own.compare(own.size() - 2, 2, "/#") == 0)
    own = own.substr(0, own.size() - 1) + last;
  for (const NumberRange& r : kRanges)
    if (own == r.pattern) return r;
  for (const NumberRange& r : kRanges)
    if (pattern == r.pattern) return r;
  return kAnyNumber;
}

std::string describe(const NumberRange& r) {
  // The wording follows `above`: "a target speed in m/s above 0 and at most 100" against "an angle
  // in degrees from -89 to 89".
  if (r.above)
    return std::string(r.what) + " above " + shortNumber(r.lo) + " and at most " +
           shortNumber(r.hi);
  return std::string(r.what) + " from " + shortNumber(r.lo) + " to " + shortNumber(r.hi);
}

size_t listCap(const std::string& key) {
  for (const ListCap& c : kLists)
    if (key == c.key) return c.most;
  // For a key without an entry; the lists the level reader asks for each have one.
  return 1000;
}

}  // namespace vorn
