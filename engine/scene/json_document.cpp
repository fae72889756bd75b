#include "engine/scene/json_document.h"

#include "engine/scene/scene_loader.h"

namespace vorn {
namespace {

std::string lineColumn(const std::string& text, size_t before) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < before && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Counts brackets outside strings.
void checkDepth(const std::string& file, const std::string& text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth)
        throw SceneFileError(file, "",
                             "nesting too deep at " + lineColumn(text, i) + ": expected at most " +
                                 std::to_string(kMaxJsonDepth) +
                                 " arrays and objects inside one another");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

}  // namespace

nlohmann::json parseJsonDocument(const std::string& file, const std::string& text) {
  checkDepth(file, text);
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Byte offsets are hard to use; say the line and column. `e.byte` counts the offending
    // character itself, so the ones before it are the first byte - 1.
    throw SceneFileError(file, "",
                         "invalid JSON at " + lineColumn(text, e.byte > 0 ? e.byte - 1 : 0) +
                             ": expected a well-formed document");
  } catch (const nlohmann::json::exception& e) {
    // A number beyond the range of a double is the one such fault the parser reports this way.
    throw SceneFileError(file, "",
                         std::string("invalid JSON: expected numbers within the range of a "
                                     "double (") +
                             e.what() + ")");
  }
}

}  // namespace vorn
