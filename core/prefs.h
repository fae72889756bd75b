// The game's way to the save store: the app opens the store and hands it over here, and every
// controller reads and writes its keys through prefs() at the point of use.
#pragma once

#include "engine/store/pref_store.h"

namespace vorn {

PrefStore& prefs();
void setPrefs(PrefStore* store);  // the app, at start-up and shutdown (tests too)
bool hasPrefs();

}  // namespace vorn
