/*
 * Converts group names to enum values and back through one table, and works out a group's gain;
 * switching music off leaves its stored volume untouched, so switching it on again restores it.
 */
#include "engine/audio/audio_mix.h"

#include <algorithm>

namespace vorn {

namespace {
// Indexed by the enum's value, so the order must match SoundGroup.
constexpr std::array<const char*, kSoundGroupCount> kNames{"music", "effects", "engine", "ui"};
}

std::optional<SoundGroup> soundGroupFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<SoundGroup>(i);
  return std::nullopt;
}

const char* soundGroupName(SoundGroup g) {
  return kNames[static_cast<size_t>(g)];
}

void AudioMix::setVolume(SoundGroup g, float v) {
  volumes_[static_cast<size_t>(g)] = std::clamp(v, 0.0f, 1.0f);
}

float AudioMix::groupGain(SoundGroup g) const {
  if (g == SoundGroup::Music && !musicOn_) return 0;
  return volume(g);
}

AudioMix& audioMix() {
  static AudioMix mix;
  return mix;
}

}  // namespace vorn
