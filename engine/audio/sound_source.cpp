#include "engine/audio/sound_source.h"

namespace vorn {
namespace {
AudioBackend* gBackend = nullptr;
}

AudioBackend* AudioBackend::current() {
  return gBackend;
}
void AudioBackend::setCurrent(AudioBackend* b) {
  gBackend = b;
}

void SoundSource::start() {
  if (playOnAwake) play();
}

void SoundSource::onDestroy() {
  if (playing_ && gBackend) gBackend->stop(*this);
  playing_ = false;
}

void SoundSource::play() {
  ++playCount_;
  playing_ = true;
  if (gBackend) gBackend->play(*this);
}

void SoundSource::pause() {
  if (!playing_) return;
  playing_ = false;
  if (gBackend) gBackend->pause(*this);
}

void SoundSource::stop() {
  playing_ = false;
  if (gBackend) gBackend->stop(*this);
}

}  // namespace vorn
