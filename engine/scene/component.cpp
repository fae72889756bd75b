#include "engine/scene/component.h"

#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"

namespace vorn {
namespace {
double now() {
  Runtime* rt = Runtime::current();
  return rt ? rt->clock().time() : 0.0;
}
}  // namespace

Scene* Component::scene() const {
  return object_ ? object_->scene() : nullptr;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}

SequenceId Component::startSequence(TimedSequence seq) {
  return runner_.start(std::move(seq), now());
}

void Component::invoke(std::function<void()> fn, double delaySeconds) {
  runner_.invoke(std::move(fn), delaySeconds, now());
}

}  // namespace vorn
