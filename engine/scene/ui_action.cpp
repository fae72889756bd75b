#include "engine/scene/ui_action.h"

#include "engine/base/log.h"
#include "engine/scene/runtime.h"

namespace vorn {

Component* liveComponent(const TypeInfo& type) {
  Runtime* rt = Runtime::current();
  if (!rt) return nullptr;
  Component* found = nullptr;
  for (Scene* s : rt->scenes()) {
    s->forEachObject([&](SceneObject& o) {
      if (found) return;
      for (auto& c : o.components())
        if (type.isA(*c)) {
          found = c.get();
          return;
        }
    });
    if (found) break;
  }
  return found;
}

void runActions(const std::vector<UiAction>& actions) {
  // Copy: a handler may load a scene or rewire, but the list itself stays valid until the frame
  // ends, so only the pointers need to stay put.
  for (const UiAction& a : std::vector<UiAction>(actions)) {
    if (a.kind == UiAction::Kind::SetActive) {
      if (a.object) a.object->setActive(a.value);
      continue;
    }
    Component* c = a.target ? a.target : liveComponent(*a.type);
    if (!c) {
      Log::warning("no live " + a.type->name + " for handler " + a.handler->name);
      continue;
    }
    a.handler->call(*c, a.arg);
  }
}

}  // namespace vorn
