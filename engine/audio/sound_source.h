// A sound source with one clip. The game plays and pauses it; the audio backend (silent when
// there is no device) makes it heard, scaled by the runtime's listener volume.
#pragma once

#include "engine/scene/assets.h"
#include "engine/scene/component.h"

namespace vorn {

class SoundSource;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void play(SoundSource& s) = 0;
  virtual void pause(SoundSource& s) = 0;
  virtual void stop(SoundSource& s) = 0;
  // Called every frame with the runtime's listener volume.
  virtual void setListenerVolume(float v) = 0;

  static AudioBackend* current();
  static void setCurrent(AudioBackend* b);
};

class SoundSource : public Component {
 public:
  SoundClip* clip = nullptr;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1;

  void start() override;
  void onDestroy() override;

  void play();
  void pause();
  void stop();
  bool isPlaying() const { return playing_; }
  // Times play() was called since this source's scene loaded.
  int playCount() const { return playCount_; }

 private:
  bool playing_ = false;
  int playCount_ = 0;
};

}  // namespace vorn
