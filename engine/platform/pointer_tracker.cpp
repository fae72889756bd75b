/*
 * Collects pointer events between frames and turns them into touches when takeFrame() is called.
 * Events only update the stored pointers; takeFrame() alone removes them, after their end has been
 * reported.
 */
#include "engine/platform/pointer_tracker.h"

#include <algorithm>

namespace vorn {

// Ended pointers wait for takeFrame() and are skipped, so the same key can go down again meanwhile
// as a new pointer.
PointerTracker::Pointer* PointerTracker::find(int64_t key) {
  for (Pointer& p : pointers_)
    if (p.key == key && !p.ended) return &p;
  return nullptr;
}

const PointerTracker::Pointer* PointerTracker::find(int64_t key) const {
  for (const Pointer& p : pointers_)
    if (p.key == key && !p.ended) return &p;
  return nullptr;
}

// Ended pointers still hold their number until they are reported, so two touches in one frame
// never share one.
int PointerTracker::freeTouchNumber() const {
  for (int n = 0;; ++n)
    if (std::none_of(pointers_.begin(), pointers_.end(),
                     [n](const Pointer& p) { return p.touch == n; }))
      return n;
}

void PointerTracker::down(int64_t key, Vec2 pos, bool onUi) {
  if (find(key)) up(key, pos);  // a release we never saw
  Pointer p{key, freeTouchNumber(), pos, {}};
  p.onUi = onUi;
  pointers_.push_back(p);
}

void PointerTracker::move(int64_t key, Vec2 pos) {
  Pointer* p = find(key);
  if (!p) return;
  // Movement adds up over all events of the frame.
  p->delta = p->delta + (pos - p->pos);
  p->pos = pos;
}

void PointerTracker::up(int64_t key, Vec2 pos) {
  Pointer* p = find(key);
  if (!p) return;
  p->delta = p->delta + (pos - p->pos);
  p->pos = pos;
  p->ended = true;
}

void PointerTracker::cancelAll() {
  for (Pointer& p : pointers_)
    if (!p.ended) p.ended = p.canceled = true;
}

std::vector<Touch> PointerTracker::takeFrame() {
  std::vector<Touch> out;
  std::vector<Pointer> keep;
  for (Pointer& p : pointers_) {
    Touch t;
    t.fingerId = p.touch;
    t.position = p.pos;
    bool gone = false;
    if (p.began) {
      // A touch begins with no movement; what it moved before this frame is reported next frame.
      t.phase = TouchPhase::Began;
      p.began = false;
    } else {
      // A press at x = 0 moved to 5 within its first frame reports Began at 5, then a delta of 5
      // on the next.
      t.deltaPosition = p.delta;
      p.delta = {};
      if (p.ended) {
        t.phase = p.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        gone = true;
      } else {
        t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved
                                                                     : TouchPhase::Stationary;
      }
    }
    // UI pointers go through the same phases and are removed alike, but are left out of the
    // result.
    if (!p.onUi) out.push_back(t);
    if (!gone) keep.push_back(p);
  }
  pointers_ = std::move(keep);
  std::sort(out.begin(), out.end(),
            [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
  return out;
}

bool PointerTracker::anyOnUi() const {
  // Includes a UI pointer that has ended but is not yet taken, so a quick press still counts for
  // its frame.
  return std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.onUi; });
}

std::vector<std::pair<int64_t, Vec2>> PointerTracker::held() const {
  std::vector<std::pair<int64_t, Vec2>> out;
  for (const Pointer& p : pointers_)
    if (!p.ended) out.emplace_back(p.key, p.pos);
  return out;
}

bool PointerTracker::isDown(int64_t key) const {
  return find(key) != nullptr;
}

bool PointerTracker::onUi(int64_t key) const {
  const Pointer* p = find(key);
  return p && p->onUi;
}

}  // namespace vorn
