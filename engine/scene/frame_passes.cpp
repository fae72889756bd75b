// The frame's passes over the components (start, fixedUpdate, update, lateUpdate) and the timed
// sequences, driven from lists kept in scene order so that hidden objects and components with
// nothing to do cost nothing per frame.
#include <algorithm>

#include "engine/scene/runtime.h"

namespace vorn {
namespace {

// The tree walk the lists stand for: depth-first over the objects active in the hierarchy, in
// scene order. A pass falls back to it from the point where a handler changed the structure.
void visitActive(SceneObject& o, const std::function<void(Component&)>& fn) {
  if (!o.activeSelf() || o.destroyed()) return;
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component& c = *o.components()[i];
    if (c.enabled()) fn(c);
    if (!o.activeSelf()) return;  // a handler hid its own object
  }
  for (size_t i = 0; i < o.childCount(); ++i) visitActive(*o.child(i), fn);
}

constexpr size_t kPrefetchAhead = 8;

size_t depthOf(const SceneObject* o) {
  size_t d = 0;
  for (; o->parent(); o = o->parent()) ++d;
  return d;
}

}  // namespace

uint64_t Runtime::structureStamp() const {
  // Versions only grow, so the sum moves whenever either does; a new scene marks the lists
  // stale on its own.
  return (active_ ? active_->version() : 0) + persistent_->version();
}

void Runtime::collect(SceneObject& o) {
  if (!o.activeSelf() || o.destroyed()) return;
  for (auto& owned : o.components()) {
    Component* c = owned.get();
    const uint8_t h = c->hooks_;
    // Not started yet: the first pass that reaches it starts it, whatever hooks it has.
    if (!c->started_) {
      lists_.start.push_back(c);
      lists_.fixed.push_back(c);
      lists_.update.push_back(c);
    } else {
      if (h & Component::kFixedUpdate) lists_.fixed.push_back(c);
      if (h & Component::kUpdate) lists_.update.push_back(c);
    }
    if (h & Component::kLateUpdate) lists_.late.push_back(c);
  }
  for (auto& child : o.children()) collect(*child);
}

void Runtime::refreshLists() {
  const uint64_t stamp = structureStamp();
  if (!listsStale_ && stamp == listsStamp_) return;
  lists_.start.clear();
  lists_.fixed.clear();
  lists_.update.clear();
  lists_.late.clear();
  for (Scene* s : liveScenes())
    if (s)
      for (size_t i = 0; i < s->roots().size(); ++i) collect(*s->roots()[i]);
  listsStale_ = false;
  listsStamp_ = stamp;
  listsNeedPrune_ = true;
}

void Runtime::pruneLists() {
  // After a whole pass every enabled component in the lists has started: those that were there
  // only to be started leave.
  if (!listsNeedPrune_) return;
  listsNeedPrune_ = false;
  std::erase_if(lists_.start, [](const Component* c) { return c->started_; });
  std::erase_if(lists_.fixed, [](const Component* c) {
    return c->started_ && !(c->hooks_ & Component::kFixedUpdate);
  });
  std::erase_if(lists_.update, [](const Component* c) {
    return c->started_ && !(c->hooks_ & Component::kUpdate);
  });
}

template <class Fn>
void Runtime::runPass(std::vector<Component*>& list, Fn fn) {
  refreshLists();
  const uint64_t stamp = listsStamp_;
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    // The components are apart on the heap: ask for the ones a few places on while this one
    // runs (its flags and the first of its own fields), so that a long list is not a chain of
    // memory waits.
    if (i + kPrefetchAhead < n) {
      const char* ahead = reinterpret_cast<const char*>(list[i + kPrefetchAhead]);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    Component& c = *list[i];
    if (!c.enabled()) continue;
    fn(c);
    if (structureStamp() != stamp) {
      // The list no longer is the tree: the rest of the pass walks it.
      listsStale_ = true;
      resumeAfter(c, fn);
      return;
    }
  }
  pruneLists();
}

void Runtime::resumeAfter(Component& c, const std::function<void(Component&)>& fn) {
  SceneObject* o = &c.object();
  // The rest of the object's own turn, as the walk takes it.
  if (o->activeSelf()) {
    bool hidden = false;
    for (size_t i = c.index_ + 1; i < o->components().size() && !hidden; ++i) {
      Component& next = *o->components()[i];
      if (next.enabled()) fn(next);
      hidden = !o->activeSelf();
    }
    if (!hidden)
      for (size_t i = 0; i < o->childCount(); ++i) visitActive(*o->child(i), fn);
  }
  // Later siblings at every level up: the walk does not look at an ancestor's flag again once
  // it is inside it.
  SceneObject* top = o;
  for (SceneObject* p = o->parent(); p; top = p, p = p->parent())
    for (size_t i = top->siblingIndex() + 1; i < p->childCount(); ++i)
      visitActive(*p->child(i), fn);
  bool after = false;
  for (Scene* s : liveScenes()) {
    if (!s) continue;
    if (after) {
      for (size_t i = 0; i < s->roots().size(); ++i) visitActive(*s->roots()[i], fn);
    } else if (s == top->scene()) {
      after = true;
      for (size_t i = top->siblingIndex() + 1; i < s->roots().size(); ++i)
        visitActive(*s->roots()[i], fn);
    }
  }
}

void Runtime::startPass() {
  runPass(lists_.start, [](Component& c) {
    if (!c.started_) {
      c.started_ = true;
      c.start();
    }
  });
}

void Runtime::fixedPass() {
  runPass(lists_.fixed, [](Component& c) {
    if (!c.started_) {
      c.started_ = true;
      c.start();
    }
    if (c.hooks_ & Component::kFixedUpdate) c.fixedUpdate();
  });
  for (Scene* s : liveScenes())
    if (s)
      for (auto& sys : s->systems()) sys->fixedStep(Clock::kFixedStep);
}

void Runtime::updatePass() {
  runPass(lists_.update, [](Component& c) {
    if (!c.started_) {
      c.started_ = true;
      c.start();
    }
    if (c.hooks_ & Component::kUpdate) c.update();
  });
}

void Runtime::lateUpdatePass() {
  runPass(lists_.late, [](Component& c) {
    if (c.started_ && (c.hooks_ & Component::kLateUpdate)) c.lateUpdate();
  });
}

// Scene order of two components: the active scene before the persistent one, an object's
// components (in order) before its children, earlier siblings first.
bool Runtime::treeBefore(const Component* a, const Component* b) const {
  const SceneObject* oa = &a->object();
  const SceneObject* ob = &b->object();
  if (oa == ob) return a->index_ < b->index_;
  auto rank = [this](const Scene* s) {
    return s == active_.get() ? 0 : s == persistent_.get() ? 1 : 2;
  };
  const int ra = rank(oa->scene()), rb = rank(ob->scene());
  if (ra != rb) return ra < rb;
  if (oa->scene() != ob->scene()) return std::less<const Scene*>()(oa->scene(), ob->scene());
  size_t da = depthOf(oa), db = depthOf(ob);
  const bool aDeeper = da > db;
  for (; da > db; --da) oa = oa->parent();
  for (; db > da; --db) ob = ob->parent();
  if (oa == ob) return !aDeeper;  // one is the other's ancestor, which comes first
  while (oa->parent() != ob->parent()) {
    oa = oa->parent();
    ob = ob->parent();
  }
  return oa->siblingIndex() < ob->siblingIndex();
}

void Runtime::noteRunning(Component& c) {
  c.runningIn_ = this;
  auto it = std::upper_bound(
      running_.begin(), running_.end(), &c,
      [this](const Component* x, const Component* y) { return y && treeBefore(x, y); });
  const size_t at = static_cast<size_t>(it - running_.begin());
  running_.insert(it, &c);
  // Started by a sequence step of a component earlier in the pass: it is ticked in this pass;
  // one before the current place waits for the next.
  if (ticking_ && at <= cursor_) ++cursor_;
}

void Runtime::forgetRunning(Component& c) {
  c.runningIn_ = nullptr;
  auto it = std::find(running_.begin(), running_.end(), &c);
  if (it == running_.end()) return;
  if (ticking_)
    *it = nullptr;  // swept after the pass
  else
    running_.erase(it);
}

void Runtime::sequencePass() {
  const double now = clock_.time();
  const uint64_t stamp = structureStamp();
  if (runningStale_ || stamp != runningStamp_) {
    std::erase(running_, nullptr);
    std::sort(running_.begin(), running_.end(),
              [this](const Component* x, const Component* y) { return treeBefore(x, y); });
    runningStale_ = false;
    runningStamp_ = stamp;
  }
  ticking_ = true;
  for (cursor_ = 0; cursor_ < running_.size(); ++cursor_) {
    Component* c = running_[cursor_];
    if (!c || !c->hasSequenceWork()) continue;
    // Only the runtime's own scenes tick, and nothing below an object being destroyed.
    const SceneObject& o = c->object();
    if ((o.scene() != active_.get() && o.scene() != persistent_.get()) || !o.aliveInHierarchy())
      continue;
    c->sequences().tick(now);
  }
  ticking_ = false;
  std::erase_if(running_, [](Component* c) {
    if (!c) return true;
    if (c->hasSequenceWork()) return false;
    c->runningIn_ = nullptr;
    return true;
  });
}

}  // namespace vorn
