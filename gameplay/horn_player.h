// The vehicle's horn in play: sounds the horn chosen in the garage ("BuyHorn", an index into
// `clips`) on the horn input (the H key, the gamepad's Y button) and on `Honk` (the on-screen
// horn button). Silent while the game is paused (time scale 0).
#pragma once

#include <vector>

#include "engine/audio/sound_source.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"

namespace vorn {

class HornPlayer : public Component {
 public:
  std::vector<SoundClip*> clips;  // by horn index, as the garage's horn shop lists them
  SoundSource* source = nullptr;

  void start() override;
  void update() override;
  void Honk();

 private:
  int pressesSeen_ = 0;
};

}  // namespace vorn
