// One run of the game from its options: opens the store, the ad SDK and the runtime, starts the
// first scene and plays it in a window, headless, or under an automation script.
#pragma once

#include "app/command_line.h"

namespace vorn {

// Returns the process exit status: 0 done, 1 a script expectation failed, 2 bad input
// (flag, scene file, script, save directory), 3 no window could be opened.
int runGame(const Options& options);

}  // namespace vorn
