// Component storage: components of one size made in a row sit side by side, every slot is aligned
// as operator new promises, slots of different sizes never overlap, a freed slot is reused, and
// over-aligned or oversized components still get memory of their own.
#include "engine/scene/component_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/component.h"

namespace vorn {
namespace {

template <size_t N>
struct Sized : Component {
  std::byte payload[N];
};

struct alignas(64) Wide : Component {
  float lanes[16];
};

uintptr_t at(const void* p) {
  return reinterpret_cast<uintptr_t>(p);
}

TEST(ComponentPool, SlotsAreAlignedDisjointAndReused) {
  // Two sizes, interleaved, over several slabs; each slot is written whole to catch overlap.
  std::vector<std::pair<std::unique_ptr<Component>, size_t>> made;
  for (int i = 0; i < 3000; ++i) {
    if (i % 3) {
      auto c = std::make_unique<Sized<40>>();
      std::memset(c->payload, i & 0xff, sizeof c->payload);
      made.emplace_back(std::move(c), sizeof(Sized<40>));
    } else {
      auto c = std::make_unique<Sized<300>>();
      std::memset(c->payload, i & 0xff, sizeof c->payload);
      made.emplace_back(std::move(c), sizeof(Sized<300>));
    }
  }
  std::vector<std::pair<uintptr_t, uintptr_t>> spans;
  for (auto& [c, size] : made) {
    EXPECT_EQ(at(c.get()) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
    spans.emplace_back(at(c.get()), at(c.get()) + size);
  }
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i) ASSERT_LE(spans[i - 1].second, spans[i].first);

  // Over-aligned and oversized components bypass the slabs and keep their alignment.
  auto wide = std::make_unique<Wide>();
  EXPECT_EQ(at(wide.get()) % 64, 0u);
  auto big = std::make_unique<Sized<4000>>();
  std::memset(big->payload, 1, sizeof big->payload);

  if (!component_pool::pooled())
    GTEST_SKIP() << "components are heap blocks of their own under AddressSanitizer";
  // Made in a row, one size: neighbours in memory (within a slab).
  constexpr size_t kAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
  constexpr uintptr_t kSlot = (sizeof(Sized<40>) + kAlign - 1) / kAlign * kAlign;
  int adjacent = 0;
  for (size_t i = 1; i + 1 < made.size(); ++i)
    if (i % 3 == 2 && at(made[i].first.get()) == at(made[i - 1].first.get()) + kSlot) ++adjacent;
  EXPECT_GT(adjacent, 900);
  // A freed slot is the next one given out for that size.
  const uintptr_t freed = at(made[1].first.get());
  made[1].first.reset();
  auto again = std::make_unique<Sized<40>>();
  EXPECT_EQ(at(again.get()), freed);
}

}  // namespace
}  // namespace vorn
