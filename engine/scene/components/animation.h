// Plays an authored clip of transform keyframes on its object while enabled; enabling it after it
// was disabled plays the clip from the start. Times are seconds of scaled time.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace vorn {

class Animation : public Component {
 public:
  std::vector<float> times;     // keyframe times, ascending
  std::vector<Vec3> positions;  // local positions, one per key (or empty: position untouched)
  std::vector<Vec3> rotations;  // local Euler angles in degrees, one per key (or empty)
  bool loop = false;

  void update() override;
  float time() const { return time_; }
  bool finished() const;

 private:
  void apply();
  float time_ = 0;
  long lastFrame_ = -2;
};

}  // namespace vorn
