// A level's medal times, carried by the level's root object as its level file sets them; a level
// without them has only the bronze medal of a finish.
#pragma once

#include "core/medals.h"
#include "engine/scene/component.h"

namespace vorn {

class LevelMedals : public Component {
 public:
  int SilverMs = 0;  // run timer milliseconds
  int GoldMs = 0;

  MedalTimes times() const { return {SilverMs, GoldMs}; }
};

}  // namespace vorn
