// A node of a loaded scene: name, tag, active flag, pose under its parent, ordered children and
// components. Objects are owned by their parent (or their scene, for roots).
//
// World poses and the active-in-hierarchy state are cached: a change to an object's local pose,
// scale, active flag or parent marks it and its subtree stale, and a read recomputes only the
// stale objects on its way up. The invariant that keeps marking cheap: a stale object's
// descendants are all stale, so marking stops at an object that is stale already.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace vorn {

class Scene;

enum class Space { World, Self };

class SceneObject {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const {
    refreshActive();
    return activeInHierarchy_;
  }
  void setActive(bool on);
  // Neither this object nor any ancestor is marked destroyed.
  bool aliveInHierarchy() const {
    refreshActive();
    return aliveInHierarchy_;
  }

  // Hierarchy.
  SceneObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  // Where this object stands among its parent's children (or its scene's roots).
  size_t siblingIndex() const { return siblingIndex_; }
  SceneObject* addChild(std::unique_ptr<SceneObject> c);
  // "A/B/C" below this object; nullptr when any step is missing.
  SceneObject* find(std::string_view path) const;
  std::string path() const;
  Scene* scene() const { return scene_; }

  // Pose. Local values are relative to the parent; world setters keep the parent as it is.
  Vec3 localPosition() const { return localPos_; }
  Quat localRotation() const { return localRot_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  // The product of this object's and all its ancestors' scales.
  Vec3 worldScale() const {
    refreshPose();
    return worldScale_;
  }
  Vec3 position() const {
    refreshPose();
    return worldPos_;
  }
  Quat rotation() const {
    refreshPose();
    return worldRot_;
  }
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);
  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  // World pose written back by physics; does not notify onPoseSet.
  void setWorldPoseSilently(Vec3 p, Quat q);

  // Components, in the order they were added.
  Component* addComponent(std::unique_ptr<Component> c);
  template <class T, class... A>
  T* add(A&&... a) {
    auto c = std::make_unique<T>(std::forward<A>(a)...);
    c->hooks_ = Component::hooksOf<T>();
    return static_cast<T*>(addComponent(std::move(c)));
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Removed at the end of the frame (never during a pass over the scene).
  void destroy();
  bool destroyed() const { return destroyed_; }

 private:
  friend class Scene;
  friend class Runtime;
  friend class Component;
  void setScene(Scene* s);
  void notifyPoseSet();
  // The scene's structure changed (activity, hierarchy, components): see Scene::version().
  void touchScene();
  void markPoseStale();
  void markActiveStale();
  void refreshPose() const {
    if (poseStale_) computePose();
  }
  void refreshActive() const {
    if (activeStale_) computeActive();
  }
  void computePose() const;
  void computeActive() const;

  std::string name_, tag_;
  bool active_ = true;
  bool destroyed_ = false;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  size_t siblingIndex_ = 0;
  Vec3 localPos_{};
  Quat localRot_{};
  Vec3 localScale_{1, 1, 1};
  // The caches (see the top of the file); stale until first read.
  mutable bool poseStale_ = true, activeStale_ = true;
  mutable bool activeInHierarchy_ = true, aliveInHierarchy_ = true;
  mutable Vec3 worldPos_{}, worldScale_{1, 1, 1};
  mutable Quat worldRot_{};
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::getComponentInChildren() const {
  if (auto* t = getComponent<T>()) return t;
  for (auto& c : children_)
    if (auto* t = c->getComponentInChildren<T>()) return t;
  return nullptr;
}

}  // namespace vorn
