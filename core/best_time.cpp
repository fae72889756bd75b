/*
 * Keeps one record per level in the store; recording compares against the filtered read, so a
 * negative stored value gets replaced like a missing one.
 */
#include "core/best_time.h"

#include <cstdio>

#include "core/save_keys.h"
#include "engine/store/pref_store.h"

namespace vorn {

int bestTimeMs(const PrefStore& store, int level) {
  if (level < 0) return 0;
  const int ms = store.getInt(compositeKey(keys::BestTimeBase, level));
  // An outside edit may leave a negative value; it is no time.
  return ms > 0 ? ms : 0;
}

bool recordBestTime(PrefStore& store, int level, int ms) {
  if (level < 0 || ms <= 0) return false;
  const int best = bestTimeMs(store, level);
  // A tie writes nothing and returns false.
  if (best > 0 && best <= ms) return false;
  store.setInt(compositeKey(keys::BestTimeBase, level), ms);
  return true;
}

std::string formatRunTime(int ms) {
  if (ms <= 0) return "-:--.--";
  char buf[32];
  // 61239 gives "1:01.23": integer division drops the last 9 ms.
  std::snprintf(buf, sizeof buf, "%d:%02d.%02d", ms / 60000, ms / 1000 % 60, ms / 10 % 100);
  return buf;
}

}  // namespace vorn
