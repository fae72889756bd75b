/*
 * Volumes are stored as whole percents and reach the mix as fractions of 1. One switch gives the
 * key for both reading and writing, and applyAudioPrefs copies each group's volume and the music
 * switch across.
 */
#include "core/audio_prefs.h"

#include <algorithm>
#include <cmath>

#include "core/save_keys.h"

namespace vorn {

std::string_view volumeKey(SoundGroup g) {
  switch (g) {
    case SoundGroup::Music:
      return keys::VolumeMusic;
    case SoundGroup::Effects:
      return keys::VolumeEffects;
    case SoundGroup::Engine:
      return keys::VolumeEngine;
    case SoundGroup::UI:
      return keys::VolumeUi;
  }
  return keys::VolumeEffects;
}

float storedVolume(const PrefStore& store, SoundGroup g) {
  std::string_view key = volumeKey(g);
  if (!store.hasKey(key)) return 1;
  return static_cast<float>(std::clamp(store.getInt(key), 0, 100)) / 100.0f;
}

void storeVolume(PrefStore& store, SoundGroup g, float volume) {
  int percent = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100));
  // Writes only when the key is absent or the percent differs, so an unmoved slider costs no
  // write; 0.456 is kept as 46.
  if (!store.hasKey(volumeKey(g)) || store.getInt(volumeKey(g)) != percent)
    store.setInt(volumeKey(g), percent);
}

bool storedMusicOn(const PrefStore& store) {
  // Only a stored 1 silences the music; any other number leaves it on.
  return store.getInt(keys::MusicOff) != 1;
}

void applyAudioPrefs(const PrefStore& store, AudioMix& mix) {
  for (int i = 0; i < kSoundGroupCount; ++i) {
    auto g = static_cast<SoundGroup>(i);
    mix.setVolume(g, storedVolume(store, g));
  }
  mix.setMusicOn(storedMusicOn(store));
}

}  // namespace vorn
