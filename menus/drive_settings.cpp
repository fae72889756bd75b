/*
 * Keeps the driving settings in the save store alone: labels and slider are filled from it, and
 * every change goes straight back. The Next handlers step a stored index and redraw, while the
 * slider is polled each frame and compared as a whole percentage.
 */
#include "menus/drive_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"

namespace vorn {
namespace {

// A position in these lists is the stored value, so reordering changes what existing saves mean;
// the counts passed to choice and cycle must match the lengths.
constexpr const char* kControls[] = {"Pedals", "Tilt", "Keyboard"};
constexpr const char* kCameras[] = {"Follow", "Chase"};
constexpr const char* kQualities[] = {"High", "Medium", "Low"};

// A stored choice outside its list (an outside edit) reads as the first.
int choice(std::string_view key, int count) {
  const int v = prefs().getInt(key);
  return v >= 0 && v < count ? v : 0;
}

void cycle(std::string_view key, int count) {
  prefs().setInt(key, (choice(key, count) + 1) % count);
}

// Zero or less gives 100; a stored 5 reads as 10 and 500 as 200.
int storedPercent() {
  const int p = prefs().getInt(keys::CameraSensitivity);
  return p > 0 ? std::clamp(p, 10, 200) : 100;
}

}  // namespace

float DriveSettings::sliderFor(int percent) {
  return static_cast<float>(std::clamp(percent, 10, 200) - 10) / 190.0f;
}

// Rounding makes this the exact inverse of sliderFor for whole percentages: 100 gives 90/190,
// about 0.474, and comes back as 100. Truncation could return 99, and update would store it.
int DriveSettings::percentFor(float slider) {
  return 10 + static_cast<int>(std::lround(std::clamp(slider, 0.0f, 1.0f) * 190.0f));
}

void DriveSettings::start() {
  if (SensitivitySlider) SensitivitySlider->setValue(sliderFor(storedPercent()));
  show();
}

void DriveSettings::update() {
  // The slider moved since the last frame: write it through; an unchanged one writes nothing.
  if (SensitivitySlider && percentFor(SensitivitySlider->value) != storedPercent())
    prefs().setInt(keys::CameraSensitivity, percentFor(SensitivitySlider->value));
  show();
}

void DriveSettings::show() {
  if (ControlText) ControlText->text = kControls[choice(keys::ControlScheme, 3)];
  if (CameraText) CameraText->text = kCameras[choice(keys::CameraMode, 2)];
  if (QualityText) QualityText->text = kQualities[choice(keys::GraphicsQuality, 3)];
  if (SensitivityText) SensitivityText->text = std::to_string(storedPercent()) + " %";
}

void DriveSettings::NextControl() {
  cycle(keys::ControlScheme, 3);
  show();
}

void DriveSettings::NextCamera() {
  cycle(keys::CameraMode, 2);
  show();
}

void DriveSettings::NextQuality() {
  cycle(keys::GraphicsQuality, 3);
  show();
}

}  // namespace vorn
