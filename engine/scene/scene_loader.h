// Builds a Scene from a JSON scene file (with includes). Any fault in the file is a
// SceneFileError naming the file, the JSON path and what was expected; nothing half-built leaks.
//
// Format:
//   { "assets": { "textures": {NAME: {...}}, "materials": {...}, "meshes": {...}, "sounds": {...}
//   },
//     "objects": [ OBJECT | {"include": "relative/file.json"} ... ] }
//   OBJECT = { "name", "tag", "active", "position": [x,y,z], "rotation": [pitch,yaw,roll]
//   (degrees),
//              "scale", "components": [ {"type": TYPE, FIELD: VALUE ...} ], "children": [...] }
// An included file has the same shape (its assets join the scene's; its objects stand where the
// include stood). Object references are paths from the scene's roots ("Canvas/Garage/Buy"), or
// relative to the object that holds the field ("." itself, "./Child", "../Sibling").
// Actions (on-click lists): {"call": "TYPE.HANDLER", "arg": 3, "target": PATH} or
// {"setActive": PATH, "value": true}.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"

namespace vorn {

class SceneFileError : public std::runtime_error {
 public:
  SceneFileError(const std::string& file, const std::string& jsonPath, const std::string& what)
      : std::runtime_error(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + what) {}
};

// `file` is relative to `assetDir`. The scene names its assets in `library` (the run's; without
// one it keeps its own). A file that fails to load adds nothing to the library.
std::unique_ptr<Scene> loadSceneFile(const std::filesystem::path& assetDir, const std::string& file,
                                     const std::string& name, int buildIndex,
                                     const TypeRegistry& registry, AssetLibrary* library = nullptr);

}  // namespace vorn
