// The 3-2-1-Go at a level's start. It begins after the level script has put the vehicle on its
// start pose (the controller starts before this component in the scene) and holds the vehicle's
// controls until Go. Counted in scaled time, so a pause stops it. A store with "CountdownOff" = 1
// starts levels at once; the key is read every frame, so a script may switch it off first thing.
#pragma once

#include "engine/scene/component.h"

namespace vorn {

class SceneObject;
class TextLabel;

class StartCountdown : public Component {
 public:
  TextLabel* text = nullptr;  // shows 3, 2, 1, GO!
  float stepSeconds = 1.0f;   // per number
  float goSeconds = 0.7f;     // how long GO! stays up after the release

  void start() override;
  void update() override;
  void onDestroy() override;

  // The vehicle may drive (Go has been given, or there is no countdown).
  bool released() const { return released_; }

 private:
  void release();
  void hold(bool on);
  double elapsed_ = 0;
  double sinceRelease_ = 0;
  bool released_ = false;
};

}  // namespace vorn
