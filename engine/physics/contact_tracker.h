// Which pairs of colliders touch after a step, and which of them began touching in it. Bullet's
// own contact start/end callbacks fire many times for one sliding contact; comparing whole steps
// gives one begin per contact. A pair begins at a contact distance <= 0 and, once touching, stays
// so while some point is within kKeepTouching, so that a resting or sliding contact that jitters
// around zero does not begin again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vorn::physics_detail {

class ContactTracker {
 public:
  static constexpr float kKeepTouching = 0.01f;  // metres of separation

  ContactTracker();

  // Call once per step: begin(), add() for every contact manifold, finish().
  void begin() { candidates_.clear(); }
  void add(int a, int b, float minDistance);
  // The pairs (lower id first) that began touching this step, in ascending order.
  const std::vector<std::pair<int, int>>& finish();

  bool touching(int a, int b) const;
  void clear();

 private:
  static uint64_t key(int a, int b);
  struct Candidate {
    uint64_t key;
    float distance;
  };
  std::vector<Candidate> candidates_;
  std::vector<uint64_t> touching_, next_;
  std::vector<std::pair<int, int>> began_;
};

}  // namespace vorn::physics_detail
