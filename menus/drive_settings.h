// The driving part of the settings panel, shared by the main menu and the level's pause panel:
// control scheme (pedals, tilt, keyboard), camera (follow or chase), camera sensitivity and
// graphics quality. Each choice is written to the store at once, and the level reads it every
// frame, so a change made from the pause panel applies when play resumes.
#pragma once

#include "engine/scene/component.h"

namespace vorn {

class Slider;
class TextLabel;

class DriveSettings : public Component {
 public:
  TextLabel* ControlText = nullptr;
  TextLabel* CameraText = nullptr;
  TextLabel* QualityText = nullptr;
  Slider* SensitivitySlider = nullptr;  // 0..1 stands for 10..200 percent
  TextLabel* SensitivityText = nullptr;

  void start() override;
  void update() override;

  void NextControl();
  void NextCamera();
  void NextQuality();

  // The slider's value for a stored percentage, and back.
  static float sliderFor(int percent);
  static int percentFor(float slider);

 private:
  void show();
};

}  // namespace vorn
