// Level description files (assets/levels/level_N.json): a piece of country a designer edits by
// hand. The file names its height and surface images and lists the route, the pickups, the
// obstacles, the bridges, the scenery areas and the finish by ground position; reading it builds
// the ordinary scene objects of one level of the gameplay scene (terrain, tagged triggers, start
// pose, ending view, instruction text, LevelRoute), each stood on the ground the heightmap gives.
//
// A scene file places a level with {"level": "../levels/level_1.json", "name": "Level1"}.
#pragma once

#include <filesystem>
#include <string>

#include "engine/scene/type_registry.h"

namespace vorn {

// The scene-file document (JSON text) of the level in `file` (relative to `assetDir`), its root
// object named `name`. A fault in the file throws SceneFileError naming the file and the entry.
std::string readLevelFile(const std::filesystem::path& assetDir, const std::string& file,
                          const std::string& name);

// The same document, built in memory and handed over as it is (what the scene loader uses).
void readLevelDocument(const std::filesystem::path& assetDir, const std::string& file,
                       const std::string& name, SceneDocument& out);

// Lets scene files place levels (the "level" key).
void registerLevelReader(TypeRegistry& registry);

}  // namespace vorn
