// The main menu's sound settings: the music switch's stored choice (which of its two buttons is
// shown when the menu opens) and the four volume sliders of the settings panel, each kept in the
// save store under its own key.
#pragma once

#include "engine/scene/component.h"

namespace vorn {

class SceneObject;
class Slider;

class SoundSettings : public Component {
 public:
  Slider* MusicSlider = nullptr;
  Slider* EffectsSlider = nullptr;
  Slider* EngineSlider = nullptr;
  Slider* UiSlider = nullptr;
  SceneObject* MusicOnButton = nullptr;   // shown while music is off; it turns music on
  SceneObject* MusicOffButton = nullptr;  // shown while music is on

  void start() override;
  void update() override;

  // Called by the music switch's buttons beside the menu's own play and pause.
  void MusicOn();
  void MusicOff();

 private:
  void showSwitch(bool on);
};

}  // namespace vorn
