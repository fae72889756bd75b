/*
 * Hands out component memory from slabs split into equal slots, with one SizeClass per slot size.
 * A request is rounded up to its class, which reuses the most recently freed slot or else cuts the
 * next one from its newest slab. Sizes of zero or above kLargest, and builds with pooling off, use
 * the global heap; allocate and release make that choice by the same test, so release must get the
 * size that was allocated.
 */
#include "engine/scene/component_pool.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace vorn::component_pool {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VORN_UNDER_ASAN)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Slots come in steps of the default new alignment, so that every slot is as aligned as
// operator new promises; larger components go to the heap.
constexpr std::size_t kStep = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kSlabBytes = 64 * 1024;

// Lives inside the freed slot itself, so the free list needs no memory of its own.
struct FreeSlot {
  FreeSlot* next;
};

class SizeClass {
 public:
  void* take(std::size_t slot) {
    if (free_) {
      FreeSlot* s = free_;
      free_ = s->next;
      return s;
    }
    if (left_ < slot) {
      slabs_.push_back(std::make_unique<Slab>());
      next_ = slabs_.back()->bytes;
      // Trimmed to a whole number of slots, so left_ runs down to exactly 0. For 48-byte slots,
      // 65536 % 48 is 16, leaving 65520 bytes, or 1365 slots.
      left_ = kSlabBytes - kSlabBytes % slot;
    }
    void* p = next_;
    next_ += slot;
    left_ -= slot;
    return p;
  }
  void give(void* p) { free_ = ::new (p) FreeSlot{free_}; }

 private:
  struct Slab {
    alignas(kStep) std::byte bytes[kSlabBytes];
  };
  std::vector<std::unique_ptr<Slab>> slabs_;
  std::byte* next_ = nullptr;
  std::size_t left_ = 0;
  FreeSlot* free_ = nullptr;
};

struct Pools {
  std::mutex lock;
  std::array<SizeClass, kLargest / kStep> classes;
};

Pools& pools() {
  // Never destroyed: components of static lifetime may be freed after main returns.
  static Pools* p = new Pools;
  return *p;
}

// Rounds up to a zero-based class. With a step of 16, size 40 gives 55 / 16 - 1 = 2, whose slots
// are 48 bytes; 1024 gives 63, the last class. Size 0 would wrap around, so callers rule it out
// first.
std::size_t classOf(std::size_t size) {
  return (size + kStep - 1) / kStep - 1;
}

}  // namespace

bool pooled() {
  return kPooled;
}

void* allocate(std::size_t size) {
  if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
  Pools& p = pools();
  const std::size_t c = classOf(size);
  std::lock_guard<std::mutex> hold(p.lock);
  return p.classes[c].take((c + 1) * kStep);
}

void release(void* ptr, std::size_t size) noexcept {
  if (!ptr) return;
  if (!kPooled || size == 0 || size > kLargest) return ::operator delete(ptr);
  Pools& p = pools();
  std::lock_guard<std::mutex> hold(p.lock);
  p.classes[classOf(size)].give(ptr);
}

}  // namespace vorn::component_pool
