// The automation script's level editor commands: make or open a level, edit it as the editor
// screen does (sculpt, paint, the route, pieces, the look, undo and redo), prove it (waiting for
// the proof), check the proof, and save, export and import custom levels.
#pragma once

#include <vector>

#include "app/script/script_commands.h"

namespace vorn {

// In the order the help lists them, after the game's own commands.
std::vector<ScriptCommand> editorCommands();

}  // namespace vorn
