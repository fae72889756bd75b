/*
 * Keeps the scene's tree of owned objects and the sibling indexes that mirror each list's order.
 * Adding or removing an object also bumps the version counter. Removal during play takes two
 * steps: queued objects stay in the tree until flushDestroyed runs their hooks and erases them.
 * Unloading runs the hooks on the whole tree before freeing it, while abandon frees without hooks.
 */
#include "engine/scene/scene.h"

#include <algorithm>

namespace vorn {
namespace {

void walk(SceneObject& o, const std::function<void(SceneObject&)>& fn) {
  if (o.destroyed()) return;
  fn(o);
  // Index loop: a callback may add children.
  for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), fn);
}

void callOnDestroy(SceneObject& o) {
  for (auto& c : o.components()) c->onDestroy();
  for (auto& c : o.children()) callOnDestroy(*c);
}

}  // namespace

void Scene::renumber(const std::vector<std::unique_ptr<SceneObject>>& list, size_t from) {
  for (size_t i = from; i < list.size(); ++i) list[i]->siblingIndex_ = i;
}

Scene::~Scene() {
  destroyAll();
}

SceneObject* Scene::addRoot(std::unique_ptr<SceneObject> o) {
  o->parent_ = nullptr;
  o->siblingIndex_ = roots_.size();
  o->setScene(this);
  o->markPoseStale();
  o->markActiveStale();
  roots_.push_back(std::move(o));
  touch();
  return roots_.back().get();
}

std::unique_ptr<SceneObject> Scene::detachRoot(SceneObject* o) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [o](auto& r) { return r.get() == o; });
  if (it == roots_.end()) return nullptr;
  auto out = std::move(*it);
  size_t at = static_cast<size_t>(it - roots_.begin());
  roots_.erase(it);
  renumber(roots_, at);
  touch();
  return out;
}

SceneObject* Scene::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    // A root with the right name but without the rest of the path does not end the search; a later
    // root of the same name is tried.
    if (auto* o = r->find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

void Scene::forEachObject(const std::function<void(SceneObject&)>& fn) const {
  for (size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i], fn);
}

SceneObject* Scene::findActiveWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  forEachObject([&](SceneObject& o) {
    if (!found && o.compareTag(tag) && o.activeInHierarchy()) found = &o;
  });
  return found;
}

void Scene::flushDestroyed() {
  while (!doomed_.empty()) {
    std::vector<SceneObject*> batch;
    // Hooks run below may queue more objects. They land in the emptied doomed_, so the loop over
    // batch is undisturbed and the outer loop takes them next.
    batch.swap(doomed_);
    for (SceneObject* o : batch) {
      // A child of an object in this batch goes with its parent.
      bool ancestorDoomed = false;
      for (SceneObject* p = o->parent(); p; p = p->parent())
        if (std::find(batch.begin(), batch.end(), p) != batch.end()) ancestorDoomed = true;
      if (ancestorDoomed) continue;
      callOnDestroy(*o);
      if (SceneObject* p = o->parent()) {
        auto& kids = p->children_;
        size_t at = o->siblingIndex_;
        kids.erase(std::remove_if(kids.begin(), kids.end(), [o](auto& k) { return k.get() == o; }),
                   kids.end());
        // Erasing index 1 of 4 leaves two objects to shift, so numbering restarts at 1. The index
        // was read before the erase, which frees o.
        renumber(kids, at);
        touch();
      } else {
        // The returned owner is dropped here, which frees the object.
        detachRoot(o);
      }
    }
  }
}

void Scene::abandon() {
  // Makes the destructor's destroyAll return at once.
  destroyed_ = true;
  roots_.clear();
  systems_.clear();
}

void Scene::destroyAll() {
  if (destroyed_) return;
  destroyed_ = true;
  for (auto& r : roots_) callOnDestroy(*r);
  roots_.clear();
  systems_.clear();
}

}  // namespace vorn
