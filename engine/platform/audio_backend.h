// Audio for windowed runs: an SDL2_mixer backend for SoundSource (WAV/OGG clips, or a generated
// tone for a clip without a file), looping sources, pause and resume, group volumes and the
// runtime's listener volume applied every frame, distance fade and pan from the drawn camera.
// Music-group sources play as the mixer's one music stream, fading out across a scene load and
// the next tune fading in. Pitched loops (engine notes) are resampled by our own StreamMixer in
// the mixer's post-mix hook, since SDL2_mixer has no pitch control. Without an audio device the
// game goes on silent; an unreadable sound file is one warning and that sound stays silent.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/sound_source.h"
#include "engine/scene/runtime.h"

namespace vorn {

// Plays nothing; what a run gets when no audio device can be opened.
class NullAudioBackend : public AudioBackend {
 public:
  void play(SoundSource&) override {}
  void pause(SoundSource&) override {}
  void stop(SoundSource&) override {}
  void setListenerVolume(float) override {}
};

// Opens the default audio device (SDL_AUDIODRIVER chooses the driver; "disk" writes the mix to
// SDL_DISKAUDIOFILE). On failure: one log line and a NullAudioBackend. Either way the backend
// makes itself AudioBackend::current() and stops being current when destroyed; it adds a frame
// hook to `runtime` that applies the listener volume and frees finished channels, so destroy it
// before the runtime's last frame only if no frames follow.
std::unique_ptr<AudioBackend> createAudioBackend(Runtime& runtime);

// True when `backend` is the SDL2_mixer one (a device is open).
bool audioDeviceOpen(const AudioBackend* backend);

}  // namespace vorn
