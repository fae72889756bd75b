/*
 * Ties a component to its object and to the runtime that ticks its sequences. Starting a sequence
 * or delayed call creates the runner on first use, adds the work, then enters the component in the
 * current runtime's running list; the destructor takes it out again.
 */
#include "engine/scene/component.h"

#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"

namespace vorn {
namespace {
// Without a current runtime, work is stamped as starting at time 0.
double now() {
  Runtime* rt = Runtime::current();
  return rt ? rt->clock().time() : 0.0;
}
}  // namespace

Component::~Component() {
  // The runtime's list refers to this object, so it must be dropped before the memory goes.
  if (runningIn_) runningIn_->forgetRunning(*this);
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_) object_->touchScene();
}

void Component::noteRunning() {
  // A component already listed is not entered twice, and one without an object or pending work is
  // not entered at all.
  if (runningIn_ || !object_ || !hasSequenceWork()) return;
  if (Runtime* rt = Runtime::current()) rt->noteRunning(*this);
}

SequenceRunner& Component::sequences() {
  if (!runner_) runner_ = std::make_unique<SequenceRunner>();
  return *runner_;
}

Scene* Component::scene() const {
  return object_ ? object_->scene() : nullptr;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}

SequenceId Component::startSequence(TimedSequence seq) {
  SequenceId id = sequences().start(std::move(seq), now());
  // Must follow start: noteRunning does nothing while the runner is idle.
  noteRunning();
  return id;
}

void Component::invoke(std::function<void()> fn, double delaySeconds) {
  sequences().invoke(std::move(fn), delaySeconds, now());
  noteRunning();
}

}  // namespace vorn
