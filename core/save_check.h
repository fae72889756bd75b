// A look over a save as it is opened, for values no run of the game writes but a player's edit
// can: text where the game keeps a number (or the other way round), a negative coin balance, a
// name longer than the profile lets anyone type. Each such key gets one warning line; nothing is
// changed, so no coin is lost or made. Indexes past their lists are the screens' to check, as
// only they know the lists.
#pragma once

#include "engine/store/pref_store.h"

namespace vorn {

// Returns the number of warnings written.
int warnAboutEditedSave(const PrefStore& store);

}  // namespace vorn
