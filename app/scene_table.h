// The game's scenes in build order: the build index of a scene is its place in this table.
#pragma once

#include <vector>

#include "engine/scene/runtime.h"

namespace vorn {

std::vector<SceneEntry> gameSceneTable();

}  // namespace vorn
