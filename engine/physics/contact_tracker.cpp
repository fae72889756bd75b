#include "engine/physics/contact_tracker.h"

#include <algorithm>

namespace vorn::physics_detail {

// Room for a busy step's pairs up front, so that a step allocates nothing (more grow the lists).
ContactTracker::ContactTracker() {
  constexpr size_t kPairs = 64;
  candidates_.reserve(kPairs);
  touching_.reserve(kPairs);
  next_.reserve(kPairs);
  began_.reserve(kPairs);
}

uint64_t ContactTracker::key(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

void ContactTracker::add(int a, int b, float minDistance) {
  candidates_.push_back({key(a, b), minDistance});
}

bool ContactTracker::touching(int a, int b) const {
  return std::binary_search(touching_.begin(), touching_.end(), key(a, b));
}

const std::vector<std::pair<int, int>>& ContactTracker::finish() {
  // A pair can have several manifolds (compound children): keep its smallest distance.
  std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& x, const Candidate& y) {
    return x.key != y.key ? x.key < y.key : x.distance < y.distance;
  });
  next_.clear();
  began_.clear();
  for (size_t i = 0; i < candidates_.size(); ++i) {
    if (i > 0 && candidates_[i].key == candidates_[i - 1].key) continue;
    const Candidate& c = candidates_[i];
    bool was = std::binary_search(touching_.begin(), touching_.end(), c.key);
    if (c.distance <= 0 || (was && c.distance <= kKeepTouching)) {
      next_.push_back(c.key);
      if (!was)
        began_.emplace_back(static_cast<int>(c.key >> 32), static_cast<int>(c.key & 0xffffffffu));
    }
  }
  touching_.swap(next_);
  return began_;
}

void ContactTracker::clear() {
  candidates_.clear();
  touching_.clear();
  next_.clear();
  began_.clear();
}

}  // namespace vorn::physics_detail
