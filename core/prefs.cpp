/*
 * Keeps one pointer it does not own: the store must outlive its use here, and setPrefs(nullptr)
 * clears it.
 */
#include "core/prefs.h"

#include <cassert>

namespace vorn {
namespace {
PrefStore* gStore = nullptr;
}

PrefStore& prefs() {
  assert(gStore && "setPrefs() must be called with an open store before the game runs");
  return *gStore;
}

void setPrefs(PrefStore* store) {
  gStore = store;
}
bool hasPrefs() {
  return gStore != nullptr;
}

}  // namespace vorn
