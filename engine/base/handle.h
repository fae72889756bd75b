// Liveness-checked references: a Handle reads as empty once the thing it names is destroyed, so a
// class-wide `instance` can never reach a dead controller.
#pragma once

#include <memory>

namespace vorn {

// Embedded in anything a Handle may name; its destruction is what handles observe.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  std::weak_ptr<void> watch() const { return token_; }

 private:
  std::shared_ptr<void> token_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target, const Lifetime& life) : target_(target), life_(life.watch()) {}

  T* get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Handle(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace vorn
