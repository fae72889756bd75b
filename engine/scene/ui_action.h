// A wired reaction of a widget (a button's on-click list, a text entry's edit events): call a
// registered handler, or set an object's active flag (the scene's own screen switching).
#pragma once

#include <vector>

#include "engine/scene/type_registry.h"

namespace vorn {

struct UiAction {
  enum class Kind { Call, SetActive };
  Kind kind = Kind::Call;
  // Call: the handler of `type` on `target`, or on the live component of `type` when no target.
  const TypeInfo* type = nullptr;
  const HandlerInfo* handler = nullptr;
  HandlerArg arg;
  Component* target = nullptr;
  // SetActive.
  SceneObject* object = nullptr;
  bool value = true;
};

// Runs the actions in order. A call whose component cannot be found is one warning line.
void runActions(const std::vector<UiAction>& actions);
// Finds the live component of a type: the first in the loaded scenes, in scene order.
Component* liveComponent(const TypeInfo& type);

}  // namespace vorn
