// The fastest finish of each level, kept in the save store as whole milliseconds, and the way run
// times are written on screen.
#pragma once

#include <string>

namespace vorn {

class PrefStore;

// The best time of level index `level` in milliseconds, 0 when it has none.
int bestTimeMs(const PrefStore& store, int level);
// Keeps `ms` as the level's best time when there is none yet or it is faster; true if kept.
// A time of 0 or less is no time and is never kept.
bool recordBestTime(PrefStore& store, int level, int ms);
// "m:ss.cc" (minutes without a leading zero, hundredths cut, not rounded); "-:--.--" for none.
std::string formatRunTime(int ms);

}  // namespace vorn
