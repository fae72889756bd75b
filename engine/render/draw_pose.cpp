/*
 * Finds the pose to draw each object at between two fixed steps. A query goes to anchorOf, which
 * climbs the parents to the nearest object with an interpolated pose and stores the answer for
 * each object it passes in a hash table. The queried object is then carried along with that
 * anchor. Call restart before each new frame, or the last frame's answers are returned.
 */
#include "engine/render/draw_pose.h"

#include "engine/scene/pose_interpolator.h"

namespace vorn::render {

namespace {
size_t hashOf(const SceneObject* o) {
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(o) >> 4) * 0x9E3779B97F4A7C15ull);
}
}  // namespace

void DrawPoses::restart(float stepFraction) {
  t_ = stepFraction;
  used_ = 0;
  if (++generation_ == 0) {  // wrapped: every slot must read as empty again
    for (Slot& s : slots_) s.generation = 0;
    generation_ = 1;
  }
}

// Linear probing. The mask needs a power-of-two table that is not empty, and the loop ends because
// anchorOf keeps half the slots free.
DrawPoses::Slot* DrawPoses::slotFor(const SceneObject& o) {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hashOf(&o) & mask;; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (s.generation != generation_ || s.object == &o) return &s;
  }
}

void DrawPoses::grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.resize(old.empty() ? 256 : old.size() * 2);
  const uint32_t live = generation_;
  generation_ = 1;
  for (Slot& s : slots_) s.generation = 0;
  for (const Slot& s : old)
    if (s.generation == live) *slotFor(*s.object) = {s.object, generation_, s.anchor};
}

const DrawPoses::Anchor& DrawPoses::anchorOf(const SceneObject& o) {
  if (!slots_.empty())
    if (Slot* s = slotFor(o); s->generation == generation_) return s->anchor;
  Anchor a;
  Vec3 p;
  Quat q;
  if (interpolatedPose(o, t_, p, q))
    a = {&o, o.position(), p, o.rotation(), q};
  else if (o.parent())
    a = anchorOf(*o.parent());
  // At most half full, so that probes stay short.
  if ((used_ + 1) * 2 > slots_.size()) grow();
  // Looked up only now, because the recursion and grow can both move the slots.
  Slot* s = slotFor(o);
  *s = {&o, generation_, a};
  ++used_;
  return s->anchor;
}

DrawPose DrawPoses::of(const SceneObject& o) {
  const Anchor& a = anchorOf(o);
  if (!a.object) return {o.position(), o.rotation()};
  if (a.object == &o) return {a.drawPos, a.drawRot};
  // The descendant keeps its pose relative to the anchor.
  Quat inv = a.realRot.conjugate();
  // Without rotation, an anchor at x = 10 drawn at 9.5 puts a child at 12 at 11.5.
  return {a.drawPos + a.drawRot * (inv * (o.position() - a.realPos)),
          (a.drawRot * (inv * o.rotation())).normalized()};
}

DrawPose DrawPoses::ofCamera(const SceneObject& o) {
  const Anchor& a = anchorOf(o);
  if (!a.object) return {o.position(), o.rotation()};
  if (a.object == &o) return {a.drawPos, a.drawRot};
  return {o.position() + (a.drawPos - a.realPos), o.rotation()};
}

}  // namespace vorn::render
