#include "engine/render/draw_pose.h"

#include "engine/scene/pose_interpolator.h"

namespace vorn::render {

const DrawPoses::Anchor& DrawPoses::anchorOf(const SceneObject& o) {
  if (auto it = anchors_.find(&o); it != anchors_.end()) return it->second;
  Anchor a;
  Vec3 p;
  Quat q;
  if (interpolatedPose(o, t_, p, q))
    a = {&o, o.position(), p, o.rotation(), q};
  else if (o.parent())
    a = anchorOf(*o.parent());
  return anchors_.emplace(&o, a).first->second;
}

DrawPose DrawPoses::of(const SceneObject& o) {
  const Anchor& a = anchorOf(o);
  if (!a.object) return {o.position(), o.rotation()};
  if (a.object == &o) return {a.drawPos, a.drawRot};
  // The descendant keeps its pose relative to the anchor.
  Quat inv = a.realRot.conjugate();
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
