#include "engine/scene/scene_object.h"

#include "engine/scene/scene.h"

namespace vorn {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // A sequence's locals may still reach their component as the frame is destroyed, so every
  // sequence ends while the components are whole; members would go in the wrong order.
  for (auto& c : components_) c->stopAllSequences();
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

SceneObject* SceneObject::addChild(std::unique_ptr<SceneObject> c) {
  c->parent_ = this;
  c->setScene(scene_);
  children_.push_back(std::move(c));
  return children_.back().get();
}

void SceneObject::setScene(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->setScene(s);
}

SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

namespace {
// The scale an object's children see: its own times every ancestor's (exact for uniform scales,
// the usual approximation for non-uniform ones under rotation).
Vec3 scaleSeenByChildren(const SceneObject& o) {
  Vec3 s = o.localScale();
  for (const SceneObject* p = o.parent(); p; p = p->parent()) {
    Vec3 ps = p->localScale();
    s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
  }
  return s;
}
}  // namespace

Vec3 SceneObject::position() const {
  if (!parent_) return localPos_;
  Vec3 s = scaleSeenByChildren(*parent_);
  Vec3 scaled{localPos_.x * s.x, localPos_.y * s.y, localPos_.z * s.z};
  return parent_->position() + parent_->rotation() * scaled;
}

Vec3 SceneObject::worldScale() const {
  Vec3 s{1, 1, 1};
  for (const SceneObject* p = this; p; p = p->parent()) {
    Vec3 l = p->localScale();
    s = {s.x * l.x, s.y * l.y, s.z * l.z};
  }
  return s;
}

Quat SceneObject::rotation() const {
  return parent_ ? (parent_->rotation() * localRot_).normalized() : localRot_;
}

void SceneObject::setLocalPosition(Vec3 p) {
  localPos_ = p;
  notifyPoseSet();
}

void SceneObject::setLocalRotation(Quat q) {
  localRot_ = q.normalized();
  notifyPoseSet();
}

void SceneObject::setWorldPoseSilently(Vec3 p, Quat q) {
  if (!parent_) {
    localPos_ = p;
    localRot_ = q;
    return;
  }
  Quat inv = parent_->rotation().conjugate();
  Vec3 local = inv * (p - parent_->position());
  Vec3 s = scaleSeenByChildren(*parent_);
  localPos_ = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0,
               s.z != 0 ? local.z / s.z : 0};
  localRot_ = (inv * q).normalized();
}

void SceneObject::setPosition(Vec3 p) {
  setWorldPoseSilently(p, rotation());
  notifyPoseSet();
}

void SceneObject::setRotation(Quat q) {
  setWorldPoseSilently(position(), q.normalized());
  notifyPoseSet();
}

void SceneObject::rotate(Vec3 axis, float degrees, Space space) {
  Quat r = Quat::axisAngle(axis, degrees);
  if (space == Space::Self) {
    localRot_ = (localRot_ * r).normalized();
    notifyPoseSet();
  } else {
    setRotation(r * rotation());
  }
}

void SceneObject::notifyPoseSet() {
  for (auto& c : components_) c->onPoseSet();
}

Component* SceneObject::addComponent(std::unique_ptr<Component> c) {
  c->object_ = this;
  components_.push_back(std::move(c));
  return components_.back().get();
}

void SceneObject::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // Below an object already going, it goes with that one: queued on its own it would be reached
  // again after its ancestor has freed it.
  for (SceneObject* p = parent_; p; p = p->parent_)
    if (p->destroyed_) return;
  if (scene_) scene_->queueDestroy(this);
}

}  // namespace vorn
