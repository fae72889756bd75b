// A node of a loaded scene: name, tag, active flag, pose under its parent, ordered children and
// components. Objects are owned by their parent (or their scene, for roots).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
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
  bool activeInHierarchy() const;
  void setActive(bool on) { active_ = on; }

  // Hierarchy.
  SceneObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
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
  void setLocalScale(Vec3 s) { localScale_ = s; }
  // The product of this object's and all its ancestors' scales.
  Vec3 worldScale() const;
  Vec3 position() const;
  Quat rotation() const;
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
    return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<A>(a)...)));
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
  void setScene(Scene* s);
  void notifyPoseSet();

  std::string name_, tag_;
  bool active_ = true;
  bool destroyed_ = false;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  Vec3 localPos_{};
  Quat localRot_{};
  Vec3 localScale_{1, 1, 1};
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
