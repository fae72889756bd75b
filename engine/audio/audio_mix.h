// The mix's volume groups (music, effects, engine, interface) and the music switch. The settings
// the player chose are pushed here; every backend multiplies a sound's own volume by its group's.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vorn {

enum class SoundGroup { Music, Effects, Engine, UI };
inline constexpr int kSoundGroupCount = 4;

// "music", "effects", "engine", "ui"; nothing for any other name.
std::optional<SoundGroup> soundGroupFromName(std::string_view name);
const char* soundGroupName(SoundGroup g);

class AudioMix {
 public:
  float volume(SoundGroup g) const { return volumes_[static_cast<size_t>(g)]; }
  void setVolume(SoundGroup g, float v);  // clamped to 0..1
  bool musicOn() const { return musicOn_; }
  void setMusicOn(bool on) { musicOn_ = on; }
  // The group's share of a sound's loudness: its volume, and 0 for music while the switch is off.
  float groupGain(SoundGroup g) const;

 private:
  std::array<float, kSoundGroupCount> volumes_{1, 1, 1, 1};
  bool musicOn_ = true;
};

// The one mix of the run.
AudioMix& audioMix();

}  // namespace vorn
