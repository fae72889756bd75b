// Parsing a JSON file that a person edits (a scene file, a level file): the nesting is limited
// before the parser sees the text, so that nothing downstream ever holds a tree deep enough to
// exhaust the stack, and every fault is one SceneFileError naming the file and the line.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace vorn {

// Arrays and objects inside one another, in one file.
inline constexpr int kMaxJsonDepth = 256;

nlohmann::json parseJsonDocument(const std::string& file, const std::string& text);

// A scene-file document ("assets" and "objects") that a registered document reader builds in
// memory and hands to the scene loader as it is.
struct SceneDocument {
  nlohmann::json json;
};

}  // namespace vorn
