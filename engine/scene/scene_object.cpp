/*
 * Keeps a tree of objects whose world pose and activity are worked out lazily. Setters store local
 * values and mark the subtree stale; a later read runs computePose or computeActive, which
 * refreshes the parent first and combines its result with the local values. World setters go the
 * other way and turn a world pose into local values through the parent's current pose. Changes to
 * activity or structure also touch the scene, while position and rotation setters, except the
 * silent one, notify this object's own components.
 */
#include "engine/scene/scene_object.h"

#include "engine/scene/scene.h"

namespace vorn {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // A sequence's locals may still reach their component as the frame is destroyed, so every
  // sequence ends while the components are whole; members would go in the wrong order.
  for (auto& c : components_) c->stopAllSequences();
}

void SceneObject::setActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  markActiveStale();
  touchScene();
}

void SceneObject::computeActive() const {
  bool active = active_, alive = !destroyed_;
  if (parent_) {
    // The parent is refreshed before this object's flag is cleared, so a fresh object never sits
    // below a stale one and later marking from above still reaches it.
    parent_->refreshActive();
    active = active && parent_->activeInHierarchy_;
    alive = alive && parent_->aliveInHierarchy_;
  }
  activeInHierarchy_ = active;
  aliveInHierarchy_ = alive;
  activeStale_ = false;
}

void SceneObject::markActiveStale() {
  if (activeStale_) return;
  activeStale_ = true;
  for (auto& c : children_) c->markActiveStale();
}

void SceneObject::markPoseStale() {
  if (poseStale_) return;
  poseStale_ = true;
  for (auto& c : children_) c->markPoseStale();
}

void SceneObject::touchScene() {
  if (scene_) scene_->touch();
}

SceneObject* SceneObject::addChild(std::unique_ptr<SceneObject> c) {
  c->parent_ = this;
  // Taken before the push_back, so the old count is the new child's index.
  c->siblingIndex_ = children_.size();
  c->setScene(scene_);
  c->markPoseStale();
  c->markActiveStale();
  children_.push_back(std::move(c));
  touchScene();
  return children_.back().get();
}

void SceneObject::setScene(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->setScene(s);
}

// An empty path gives this object itself. Among siblings of the same name the first wins, and "A/"
// finds A because nothing is left after the slash.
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

void SceneObject::computePose() const {
  if (!parent_) {
    worldPos_ = localPos_;
    worldRot_ = localRot_;
    worldScale_ = localScale_;
  } else {
    parent_->refreshPose();
    // The parent's world scale is the scale its children see (exact for uniform scales, the usual
    // approximation for non-uniform ones under rotation).
    const Vec3 s = parent_->worldScale_;
    const Vec3 scaled{localPos_.x * s.x, localPos_.y * s.y, localPos_.z * s.z};
    // Scale applies first, then rotation, then translation: under an unrotated parent at x = 10
    // with scale 2, local x = 1 lands at world x = 12.
    worldPos_ = parent_->worldPos_ + parent_->worldRot_ * scaled;
    worldRot_ = (parent_->worldRot_ * localRot_).normalized();
    worldScale_ = {localScale_.x * s.x, localScale_.y * s.y, localScale_.z * s.z};
  }
  poseStale_ = false;
}

void SceneObject::setLocalPosition(Vec3 p) {
  localPos_ = p;
  markPoseStale();
  notifyPoseSet();
}

void SceneObject::setLocalRotation(Quat q) {
  localRot_ = q.normalized();
  markPoseStale();
  notifyPoseSet();
}

void SceneObject::setLocalScale(Vec3 s) {
  localScale_ = s;
  markPoseStale();
}

void SceneObject::setWorldPoseSilently(Vec3 p, Quat q) {
  markPoseStale();
  if (!parent_) {
    localPos_ = p;
    localRot_ = q;
    return;
  }
  // Undoes computePose in reverse order: with the same parent, world x = 12 becomes 2 after the
  // subtraction and local x = 1 after the division.
  Quat inv = parent_->rotation().conjugate();
  Vec3 local = inv * (p - parent_->position());
  Vec3 s = parent_->worldScale();
  // Under a zero parent scale every local value lands on the same spot, so that axis stores 0
  // instead of dividing by zero.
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
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left.
    localRot_ = (localRot_ * r).normalized();
    markPoseStale();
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
  c->index_ = static_cast<uint32_t>(components_.size());
  components_.push_back(std::move(c));
  touchScene();
  return components_.back().get();
}

void SceneObject::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // Descendants cache whether an ancestor is destroyed, so they must recompute too.
  markActiveStale();
  touchScene();
  // Below an object already going, it goes with that one: queued on its own it would be reached
  // again after its ancestor has freed it.
  for (SceneObject* p = parent_; p; p = p->parent_)
    if (p->destroyed_) return;
  if (scene_) scene_->queueDestroy(this);
}

}  // namespace vorn
