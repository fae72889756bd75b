// A custom level read in the place of one of the gameplay scene's levels. The scene's other files
// name that slot's pieces (the coin sparkles follow "Level1/Coin3"), so every coin and box name
// of the slot's own level that the custom level lacks is kept as a hidden, untagged stand-in:
// the scene loads, nothing counts it and no sparkle fires for it.
#pragma once

#include <filesystem>
#include <string>

namespace vorn {

// The scene document of `customFile` (an absolute level file) under the root `name`, padded with
// the stand-ins of `slotFile` (the slot's own level file, relative to `assetDir`). Throws
// SceneFileError for a bad custom level, as the level reader does.
std::string readCustomLevelInSlot(const std::filesystem::path& assetDir,
                                  const std::string& slotFile,
                                  const std::filesystem::path& customFile, const std::string& name);

}  // namespace vorn
