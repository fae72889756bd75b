// Where each object is drawn this frame. Objects that a scene system moves in fixed steps (see
// PoseInterpolator) are drawn between their last two step poses; their descendants are carried
// along, rigidly, so that a body's meshes, wheels' rims and anything parented to it stay on it.
// A camera under such an object takes only the translation: a follow camera keeps the orientation
// its script gave it, and the body's in-between turn would swing the whole view back and forth
// by up to a step's turn at every step.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene.h"

namespace vorn::render {

struct DrawPose {
  Vec3 position;
  Quat rotation;
};

// One frame's worth: build it after the frame's updates (the poses it reads must not change while
// it is in use). Not thread-safe.
class DrawPoses {
 public:
  // `stepFraction` as the clock gives it (Clock::stepFraction).
  explicit DrawPoses(float stepFraction) : t_(stepFraction) {}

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

  float t_;
  std::unordered_map<const SceneObject*, Anchor> anchors_;
};

}  // namespace vorn::render
