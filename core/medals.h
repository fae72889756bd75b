// A level's medals: bronze for any finish, silver for a finish inside the level's silver time,
// gold for one inside its gold time with every coin and coin box of the run picked up. The times
// are the level file's; the best medal won on each level is kept in the save store.
#pragma once

#include <string>

#include "engine/base/math.h"

namespace vorn {

class PrefStore;

enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

// Finish times in milliseconds; 0 when the level sets none (then a finish is bronze at best).
struct MedalTimes {
  int silverMs = 0;
  int goldMs = 0;
};

// The medal a finish in `ms` earns; `perfect`: every coin and box of the run was picked up.
// No finish (0 or less) earns none.
Medal medalFor(int ms, const MedalTimes& times, bool perfect);

// The best medal kept for level index `level`; a stored value outside the medals is none.
Medal bestMedal(const PrefStore& store, int level);
// Keeps `medal` as the level's best when it is better than the one kept; true if kept.
bool recordMedal(PrefStore& store, int level, Medal medal);

// "Bronze", "Silver", "Gold"; empty for none.
const char* medalName(Medal medal);
// The colour a medal's name is written in.
Color medalColor(Medal medal);
// What the medal after `best` asks for ("Silver: under 0:52.00"), or that gold is won; empty when
// the level sets no times.
std::string nextMedalHint(Medal best, const MedalTimes& times);

}  // namespace vorn
