// Where each object is drawn this frame. Objects that a scene system moves in fixed steps (see
// PoseInterpolator) are drawn between their last two step poses; their descendants are carried
// along, rigidly, so that a body's meshes, wheels' rims and anything parented to it stay on it.
// A camera under such an object takes only the translation: a follow camera keeps the orientation
// its script gave it, and the body's in-between turn would swing the whole view back and forth
// by up to a step's turn at every step.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/scene.h"

namespace vorn::render {

struct DrawPose {
  Vec3 position;
  Quat rotation;
};

// One frame's worth: build it after the frame's updates (the poses it reads must not change while
// it is in use), or keep one and restart() it every frame, which reuses its memory. Not
// thread-safe.
class DrawPoses {
 public:
  // `stepFraction` as the clock gives it (Clock::stepFraction).
  explicit DrawPoses(float stepFraction) : t_(stepFraction) {}
  // Forgets the last frame's poses (in constant time) for a frame at `stepFraction`.
  void restart(float stepFraction);

  // The object's drawn world pose.
  DrawPose of(const SceneObject& o);
  // The drawn pose of a camera's object (position carried, orientation its own).
  DrawPose ofCamera(const SceneObject& o);

 private:
  // The nearest object at or above one that is drawn off its own pose: its pose and drawn pose.
  struct Anchor {
    const SceneObject* object = nullptr;  // null: nothing above moves between steps
    Vec3 realPos, drawPos;
    Quat realRot, drawRot;
  };
  const Anchor& anchorOf(const SceneObject& o);
  // The memo of anchors: open addressing on the object's address; a slot of an older generation
  // is empty.
  struct Slot {
    const SceneObject* object = nullptr;
    uint32_t generation = 0;
    Anchor anchor;
  };
  Slot* slotFor(const SceneObject& o);
  void grow();

  float t_;
  std::vector<Slot> slots_;
  size_t used_ = 0;
  uint32_t generation_ = 1;
};

}  // namespace vorn::render
