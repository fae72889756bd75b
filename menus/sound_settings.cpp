/*
 * Ties four volume sliders and the music switch to the save store. Sliders are polled each frame,
 * while the switch writes only when pressed.
 */
#include "menus/sound_settings.h"

#include <array>

#include "core/audio_prefs.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/slider.h"

namespace vorn {

namespace {

// Shared by start and update so both pair a slider with the same group; unset sliders stay in as
// null.
std::array<std::pair<Slider*, SoundGroup>, 4> slidersOf(SoundSettings& s) {
  return {{{s.MusicSlider, SoundGroup::Music},
           {s.EffectsSlider, SoundGroup::Effects},
           {s.EngineSlider, SoundGroup::Engine},
           {s.UiSlider, SoundGroup::UI}}};
}

}  // namespace

void SoundSettings::start() {
  // Sliders take the stored volumes first, otherwise update would save their initial positions
  // over them.
  for (auto [slider, group] : slidersOf(*this))
    if (slider) slider->setValue(storedVolume(prefs(), group));
  showSwitch(storedMusicOn(prefs()));
}

void SoundSettings::update() {
  // A slider moved since the last frame is written through; an unchanged one writes nothing.
  for (auto [slider, group] : slidersOf(*this))
    if (slider && slider->value != storedVolume(prefs(), group))
      storeVolume(prefs(), group, slider->value);
}

void SoundSettings::MusicOn() {
  // The key holds the off state, so 0 means music on.
  prefs().setInt(keys::MusicOff, 0);
  showSwitch(true);
}

void SoundSettings::MusicOff() {
  prefs().setInt(keys::MusicOff, 1);
  showSwitch(false);
}

void SoundSettings::showSwitch(bool on) {
  if (MusicOffButton) MusicOffButton->setActive(on);
  if (MusicOnButton) MusicOnButton->setActive(!on);
}

}  // namespace vorn
