/*
 * Keeps each source's playing flag and play count here and forwards play, pause and stop to the
 * current backend when one is set, so the game sees the same state with or without audio.
 */
#include "engine/audio/sound_source.h"

#include "engine/base/log.h"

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

SoundGroup SoundSource::soundGroup() const {
  if (auto g = soundGroupFromName(group)) return *g;
  // The group is looked up by name on each call, so the mutable flag limits a bad name to one
  // warning per source.
  if (!groupWarned_)
    Log::warning("sound source group \"" + group +
                 "\" is none of music, effects, engine, ui; it plays as effects");
  groupWarned_ = true;
  return SoundGroup::Effects;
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
