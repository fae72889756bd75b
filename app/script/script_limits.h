// Bounds on what a script may ask for: durations a run can finish and script files that are
// really files. Kept apart from the command table so that each bound is stated once.
#pragma once

#include <string>
#include <vector>

namespace vorn {

// The longest `wait` or `hold`: a day of game time, far past any test, short of a run that
// would never end.
constexpr double kMaxScriptSeconds = 24 * 60 * 60;

// A SECONDS word: a finite decimal from 0 to kMaxScriptSeconds. Throws ScriptError (status 2)
// naming `command` otherwise.
double scriptSeconds(const std::string& word, const char* command);

// The lines of a script file; false with `error` set when it is not a readable regular file of
// a sane size (a directory, a pipe or a device is refused, never read).
bool readScriptLines(const std::string& path, std::vector<std::string>& lines, std::string& error);

}  // namespace vorn
