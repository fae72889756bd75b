// A sound source with one clip. The game plays and pauses it; the audio backend (silent when
// there is no device) makes it heard, scaled by its group's volume and the runtime's listener
// volume, and, when it is spatial, by where it sits for the camera.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_mix.h"
#include "engine/base/math.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"

namespace vorn {

class SoundSource;

// A looping voice with a pitch of its own (an engine note, a tyre roll), set every frame by the
// component that owns it. `gain` already holds the owner's own loudness; the backend adds the
// group, the listener volume and, for a spatial voice, distance and pan.
struct LoopVoice {
  const SoundClip* clip = nullptr;
  SoundGroup group = SoundGroup::Effects;
  float pitch = 1;
  float gain = 0;
  bool spatial = false;
  Vec3 position;
  float nearDistance = 6, maxDistance = 120;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void play(SoundSource& s) = 0;
  virtual void pause(SoundSource& s) = 0;
  virtual void stop(SoundSource& s) = 0;
  // Called every frame with the runtime's listener volume.
  virtual void setListenerVolume(float v) = 0;
  // Sets (creating it on first use) the looping voice `layer` of `owner`; the voice goes away
  // with stopLoopVoices or when `life` ends.
  virtual void setLoopVoice(const void* /*owner*/, int /*layer*/, const LoopVoice& /*v*/,
                            const Lifetime& /*life*/) {}
  virtual void stopLoopVoices(const void* /*owner*/) {}

  static AudioBackend* current();
  static void setCurrent(AudioBackend* b);
};

class SoundSource : public Component {
 public:
  SoundClip* clip = nullptr;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1;
  std::string group = "effects";  // music, effects, engine or ui
  // Spatial sources fade with distance from the camera and pan to its side.
  bool spatial = false;
  float nearDistance = 6, maxDistance = 120;

  void start() override;
  void onDestroy() override;

  void play();
  void pause();
  void stop();
  bool isPlaying() const { return playing_; }
  // Times play() was called since this source's scene loaded.
  int playCount() const { return playCount_; }
  // The group by name; an unknown name is one warning and counts as effects.
  SoundGroup soundGroup() const;

 private:
  bool playing_ = false;
  int playCount_ = 0;
  mutable bool groupWarned_ = false;
};

}  // namespace vorn
