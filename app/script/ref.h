// Resolves the automation script's REF forms: an object path from the scene root, a type name
// alone (the object of the live component of TYPE), or a field of the live component,
// `TYPE.field` / `TYPE.field[i]`, each optionally followed by `:N` for child N (repeatable).
#pragma once

#include <optional>
#include <string>

#include "engine/scene/runtime.h"

namespace vorn {

struct RefValue {
  SceneObject* object = nullptr;
  Material* material = nullptr;
  Texture* texture = nullptr;
  std::optional<double> number;
  std::optional<std::string> text;
  std::string describe() const;
};

// Throws ScriptError (status 2) when the REF does not resolve.
RefValue resolveRef(Runtime& rt, const std::string& ref);
SceneObject& resolveObject(Runtime& rt, const std::string& ref);

// A script fault: `status` 1 for a failed expectation, 2 for a bad command or REF.
struct ScriptError {
  int status;
  std::string message;
};

}  // namespace vorn
