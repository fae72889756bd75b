// A loaded scene: its root objects in scene order, the asset library it names assets from (the
// run's, or its own when built without one) and its per-scene systems.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/assets.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_system.h"

namespace vorn {

class Scene {
 public:
  // `library` is the run's asset library; without one the scene keeps a library of its own.
  Scene(std::string name, int buildIndex, AssetLibrary* library = nullptr)
      : name_(std::move(name)), buildIndex_(buildIndex), library_(library ? library : &own_) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  // Goes up whenever an object of the scene is shown, hidden, added, given a component, marked
  // destroyed or removed, or a component is switched on or off: whoever keeps lists of live
  // objects (the frame passes, the physics world) rebuilds them when it has moved.
  uint64_t version() const { return version_; }
  void touch() { ++version_; }

  SceneObject* addRoot(std::unique_ptr<SceneObject> o);
  // Takes a root object out of this scene (to move it to another).
  std::unique_ptr<SceneObject> detachRoot(SceneObject* o);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  // "Root/Child/Leaf" from the scene's roots.
  SceneObject* find(std::string_view path) const;

  // Depth-first, parents before children, in scene order. Skips objects marked destroyed.
  void forEachObject(const std::function<void(SceneObject&)>& fn) const;
  template <class T>
  T* findComponent() const;
  // First object that carries the tag and is active in the hierarchy.
  SceneObject* findActiveWithTag(std::string_view tag) const;

  AssetLibrary& assets() { return *library_; }

  void addSystem(std::unique_ptr<SceneSystem> s) { systems_.push_back(std::move(s)); }
  template <class T>
  T* system() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systems_; }

  void queueDestroy(SceneObject* o) { doomed_.push_back(o); }
  // Runs onDestroy and frees every object queued by destroy(). Called at the end of a frame.
  void flushDestroyed();
  // Runs onDestroy on every component, in scene order (unload).
  void destroyAll();
  // Drops a scene that never woke (a load that failed half-way): no hooks run.
  void abandon();

 private:
  // Sibling indexes from `from` on, after an erase.
  static void renumber(const std::vector<std::unique_ptr<SceneObject>>& list, size_t from);

  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  AssetLibrary own_;
  AssetLibrary* library_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneObject*> doomed_;
  bool destroyed_ = false;
  uint64_t version_ = 0;
};

template <class T>
T* Scene::findComponent() const {
  T* found = nullptr;
  forEachObject([&](SceneObject& o) {
    if (!found) found = o.getComponent<T>();
  });
  return found;
}

}  // namespace vorn
