// The splash screen's controller: waits a moment on the first scene, then opens the hub.
#pragma once

#include "engine/scene/component.h"

namespace vorn {

class SplashScript : public Component {
 public:
  void start() override;
  TimedSequence NextTime();
};

}  // namespace vorn
