// Base of every behaviour attached to a SceneObject. Hooks run on the frame thread in this order:
// awake (on creation), start (once, before the first update, the first time the object is active
// in the hierarchy), then per frame fixedUpdate (per physics step) and its physics callbacks,
// update, lateUpdate; onDestroy when the object goes away (scene unload or destroy()).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>

#include "engine/base/handle.h"
#include "engine/scene/component_pool.h"
#include "engine/time/sequence.h"

namespace vorn {

class SceneObject;
class Scene;
class Runtime;
struct TypeInfo;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  // Components live in slabs by size (component_pool.h); over-aligned ones on the heap.
  static void* operator new(std::size_t size) { return component_pool::allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept {
    component_pool::release(p, size);
  }
  static void* operator new(std::size_t size, std::align_val_t a) {
    return ::operator new(size, a);
  }
  static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept {
    ::operator delete(p, a);
  }

  virtual void awake() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onTriggerEnter(SceneObject& /*trigger*/) {}
  virtual void onCollisionEnter(SceneObject& /*other*/) {}
  virtual void onDestroy() {}
  // Game code set this object's world or local pose (not the physics writing it back).
  virtual void onPoseSet() {}

  SceneObject& object() const { return *object_; }
  Scene* scene() const;
  const TypeInfo* type() const { return type_; }

  // The component's own enabled flag (an image's "enabled", an animation playing).
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // Timed sequences and delayed calls in scaled time; all end when the component is destroyed.
  SequenceId startSequence(TimedSequence seq);
  void stopSequence(SequenceId id) {
    if (runner_) runner_->stop(id);
  }
  void stopAllSequences() {
    if (runner_) runner_->stopAll();
  }
  bool sequenceRunning(SequenceId id) const { return runner_ && runner_->running(id); }
  void invoke(std::function<void()> fn, double delaySeconds);
  SequenceRunner& sequences();
  bool hasSequenceWork() const { return runner_ && !runner_->idle(); }

  // Which per-frame hooks a type overrides, so that the frame passes call only those that have
  // work. A component made without its type known (addComponent of a base pointer) has them all.
  enum Hook : uint8_t {
    kStart = 1,
    kFixedUpdate = 2,
    kUpdate = 4,
    kLateUpdate = 8,
    kAllHooks = 15
  };
  template <class T>
  static constexpr uint8_t hooksOf() {
    using Base = void (Component::*)();
    uint8_t m = 0;
    if (!std::is_same_v<decltype(&T::start), Base>) m |= kStart;
    if (!std::is_same_v<decltype(&T::fixedUpdate), Base>) m |= kFixedUpdate;
    if (!std::is_same_v<decltype(&T::update), Base>) m |= kUpdate;
    if (!std::is_same_v<decltype(&T::lateUpdate), Base>) m |= kLateUpdate;
    return m;
  }
  uint8_t hooks() const { return hooks_; }

  const Lifetime& lifetime() const { return life_; }
  template <class T>
  Handle<T> handleAs() {
    return Handle<T>(static_cast<T*>(this), life_);
  }

 private:
  friend class SceneObject;
  friend class Runtime;
  friend class TypeRegistry;
  // A sequence or delayed call was added: the runtime ticks this component from now on.
  void noteRunning();

  // What the frame passes read sits first, and the runner is made on first use, so that a
  // component's own fields follow within a cache line or two.
  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint32_t index_ = 0;  // among its object's components
  uint8_t hooks_ = kAllHooks;
  bool enabled_ = true;
  bool started_ = false;
  Runtime* runningIn_ = nullptr;  // the runtime whose list of running sequences holds it
  std::unique_ptr<SequenceRunner> runner_;
  Lifetime life_;
};

}  // namespace vorn
