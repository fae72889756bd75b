// A box trigger volume: bodies that enter it are reported (see physics_world.h) and pass through
// it untouched; wheels of vehicles ignore it. Switching the component off (setEnabled(false)) or
// hiding its object takes it out of the world before the next step, and it reports nothing more
// until it is on again. Only dynamic and kinematic bodies are seen.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace vorn {

namespace physics_detail {
struct Collider;
struct WorldImpl;
}  // namespace physics_detail

class BoxTrigger : public Component {
 public:
  Vec3 size{1, 1, 1};  // full edge lengths in the object's frame, times the object's scale
  Vec3 center;

  void awake() override;
  void onDestroy() override;
  void onPoseSet() override;
  ~BoxTrigger() override;

 private:
  friend struct physics_detail::WorldImpl;
  physics_detail::Collider* collider_ = nullptr;
};

}  // namespace vorn
