// The player's sound settings in the save store, and their way into the engine's mix: the
// music switch and a volume per group, read at start and again every frame (a store read is a
// cache lookup), so a change from the menu or an outside edit is heard at once.
#pragma once

#include <string_view>

#include "engine/audio/audio_mix.h"
#include "engine/store/pref_store.h"

namespace vorn {

// The store key of a group's volume (0..100).
std::string_view volumeKey(SoundGroup g);
// The group's stored volume as 0..1; absent is 1, stored values are clamped to 0..100.
float storedVolume(const PrefStore& store, SoundGroup g);
void storeVolume(PrefStore& store, SoundGroup g, float volume);
bool storedMusicOn(const PrefStore& store);

// Pushes the stored settings into `mix`.
void applyAudioPrefs(const PrefStore& store, AudioMix& mix);

}  // namespace vorn
