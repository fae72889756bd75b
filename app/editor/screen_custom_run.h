// A run of a player's own level from the editor's screens (a test drive from the editor, or a
// proven level chosen on the level select's page of them): the gameplay scene with the level in
// the first level's place, on a copy of the save in a scratch folder, its replays there too, so
// that the ten levels' progress, coins, medals, best times and replays are never touched. A test
// drive may take a level no check has proven yet. Home leads back to the screen the run began
// from, whose start ends the run and keeps its best time and medal in the level's record.
#pragma once

#include <filesystem>
#include <string>

namespace vorn {

class CustomRun {
 public:
  // Starts the run in the linked session (screen_link.h) and loads the gameplay scene at the
  // end of the frame: false, with `error` one line, when the scratch save cannot be made.
  static bool begin(const std::string& name, const std::filesystem::path& levelFile, int vehicle,
                    const std::string& backScene, std::string* error);
  static bool active();
  // Ends a run (nothing when none is going on): the real save again, the run's best time and
  // medal recorded for the level. One line for the player ("" when nothing to say).
  static std::string end();
  // The session goes: a run under way is dropped (its scratch save with it).
  static void abandon();
};

}  // namespace vorn
