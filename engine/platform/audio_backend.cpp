/*
 * Plays the game's sounds through SDL2_mixer, or sets up a silent backend when no device opens.
 * Ordinary sources get a mixer channel, a music-group source with a file goes to the single music
 * stream, and pitched loops are added to the finished mix by a post-mix callback. Clips are loaded
 * on first use and cached by address. A frame hook drops voices whose owners have died, starts
 * waiting music, finds the listening camera and then reapplies the gains, so changes of volume,
 * position and group are heard from the next frame.
 */
#include "engine/platform/audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/spatial.h"
#include "engine/audio/stream_mixer.h"
#include "engine/base/log.h"
#include "engine/scene/components/camera.h"
#include "engine/scene/scene_object.h"

namespace vorn {
namespace {

// A sound named NAME.wav may come as NAME.ogg: the browser page packs its sounds so.
std::filesystem::path soundFile(const std::filesystem::path& named) {
  // When neither file exists the name comes back as given, so the later load warning names the
  // file the clip asked for.
  std::error_code ec;
  if (named.extension() != ".wav" || std::filesystem::exists(named, ec)) return named;
  std::filesystem::path ogg = named;
  ogg.replace_extension(".ogg");
  return std::filesystem::exists(ogg, ec) ? ogg : named;
}

// Differs from its base only in registering itself as the current backend. The destructor
// unregisters only if no other backend has taken its place since.
class SilentBackend : public NullAudioBackend {
 public:
  SilentBackend() { AudioBackend::setCurrent(this); }
  ~SilentBackend() override {
    if (AudioBackend::current() == this) AudioBackend::setCurrent(nullptr);
  }
};

void put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, static_cast<uint16_t>(v & 0xFFFF));
  put16(b, static_cast<uint16_t>(v >> 16));
}

// A sine tone as an in-memory 16-bit mono WAV; SDL2_mixer converts it to the device's format.
std::vector<uint8_t> toneWav(float frequency, float seconds, int rate) {
  seconds = std::clamp(seconds, 0.01f, 30.0f);
  frequency = std::clamp(frequency, 20.0f, 20000.0f);
  // One second at 44100 Hz gives 44100 two-byte samples: 88200 bytes of data after a 44-byte
  // header, and 88236 in the RIFF size field, which leaves out the first 8 bytes.
  uint32_t n = static_cast<uint32_t>(seconds * static_cast<float>(rate));
  std::vector<uint8_t> b;
  b.reserve(44 + n * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put32(b, 36 + n * 2);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, static_cast<uint32_t>(rate));
  put32(b, static_cast<uint32_t>(rate) * 2);
  put16(b, 2);
  put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, n * 2);
  // 5 ms ramps at both ends keep the start and stop from clicking.
  float ramp = 0.005f * static_cast<float>(rate);
  for (uint32_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    // The smallest of the three wins: at 44100 Hz a ramp is 220.5 samples, so sample 110 is scaled
    // by about 0.5 and the middle of the tone by 1. The shortest tone, 0.01 s, just fits both
    // ramps.
    float env = std::min({1.0f, static_cast<float>(i) / ramp, static_cast<float>(n - i) / ramp});
    float s = 0.4f * env * std::sin(2 * 3.14159265f * frequency * t);
    put16(b, static_cast<uint16_t>(static_cast<int16_t>(s * 32767)));
  }
  return b;
}

// The camera that is drawn: the first enabled one active in the hierarchy.
bool findListener(Runtime& rt, Vec3& position, Vec3& right) {
  // With no camera the outputs are left untouched, so the caller must go by the return value.
  for (Scene* s : rt.scenes()) {
    Camera* found = nullptr;
    s->forEachObject([&](SceneObject& o) {
      if (!found && o.activeInHierarchy())
        if (auto* c = o.getComponent<Camera>(); c && c->enabled()) found = c;
    });
    if (found) {
      position = found->object().position();
      right = found->object().right();
      return true;
    }
  }
  return false;
}

constexpr int kMusicFadeMs = 900;

class MixerBackend : public AudioBackend {
 public:
  MixerBackend(Runtime& rt, int rate, int channels, bool s16)
      : rt_(rt), rate_(rate), channels_(channels) {
    AudioBackend::setCurrent(this);
    // Nothing removes the hook from the runtime when this object goes. The weak pointer expires
    // with alive_, so a later frame does nothing instead of using a dead this.
    std::weak_ptr<void> alive = alive_;
    rt.addFrameHook([this, alive](double) {
      if (alive.lock()) frame();
    });
    if (s16)
      Mix_SetPostMix(&MixerBackend::postMix, this);
    else
      Log::warning("audio device is not 16-bit: engine and tyre loops stay silent");
  }
  ~MixerBackend() override {
    if (AudioBackend::current() == this) AudioBackend::setCurrent(nullptr);
    // The callback goes first, since it uses mixer_ from the audio thread. Sounds are then halted
    // before their data is freed, and the data is freed before the device is closed.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [k, m] : musics_)
      if (m) Mix_FreeMusic(m);
    for (auto& [k, c] : clips_)
      if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void play(SoundSource& s) override {
    if (!s.clip) return;
    if (s.soundGroup() == SoundGroup::Music && !s.clip->file.empty()) {
      playMusic(s);
      return;
    }
    Mix_Chunk* chunk = chunkFor(*s.clip);
    if (!chunk) return;
    auto it = voices_.find(&s);
    if (it != voices_.end() && owns(it->second) && it->second.chunk == chunk) {
      int ch = it->second.channel;
      if (Mix_Paused(ch)) {
        Mix_Resume(ch);
        return;
      }
      Mix_HaltChannel(ch);  // playing again starts from the beginning
    }
    int ch = Mix_PlayChannel(-1, chunk, s.loop ? -1 : 0);
    if (ch < 0) {
      // With no free channel the pool is doubled, for example from 32 to 64, and the play is tried
      // once more. Called with -1, Mix_AllocateChannels only returns the present count.
      Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
      ch = Mix_PlayChannel(-1, chunk, s.loop ? -1 : 0);
    }
    if (ch < 0) return;
    // The mixer reuses channel numbers. An older source whose sound ended on this channel may
    // still have an entry, and with the same chunk owns() would accept it, letting that source
    // pause or stop the new sound.
    for (auto v = voices_.begin(); v != voices_.end();)
      v = v->second.channel == ch ? voices_.erase(v) : std::next(v);
    voices_[&s] = {ch, chunk, s.lifetime().watch()};
    applyVolume(s, voices_[&s]);
  }

  void pause(SoundSource& s) override {
    if (music_.source == &s) {
      Mix_PauseMusic();
      return;
    }
    auto it = voices_.find(&s);
    if (it != voices_.end() && owns(it->second)) Mix_Pause(it->second.channel);
  }

  void stop(SoundSource& s) override {
    if (music_.source == &s || pendingMusic_.source == &s) {
      // Stopping a tune that is still waiting only cancels it; stopping the current one fades it
      // out. Clearing music_ at once lets the source be forgotten while the fade runs on.
      if (pendingMusic_.source == &s) pendingMusic_ = {};
      if (music_.source == &s) {
        Mix_FadeOutMusic(kMusicFadeMs);
        music_ = {};
      }
      return;
    }
    auto it = voices_.find(&s);
    if (it == voices_.end()) return;
    if (owns(it->second)) Mix_HaltChannel(it->second.channel);
    voices_.erase(it);
  }

  void setListenerVolume(float v) override {
    listener_ = std::clamp(v, 0.0f, 1.0f);
    // frame() relies on this loop to bring position, source volume and group gain up to date. The
    // life check must come before src is dereferenced, because the key may point to a destroyed
    // source.
    for (auto& [src, voice] : voices_)
      if (!voice.life.expired() && owns(voice)) applyVolume(*src, voice);
    if (music_.source && !music_.life.expired())
      Mix_VolumeMusic(static_cast<int>(
          std::lround(MIX_MAX_VOLUME * std::clamp(music_.source->volume, 0.0f, 1.0f) *
                      audioMix().groupGain(SoundGroup::Music) * listener_)));
  }

  void setLoopVoice(const void* owner, int layer, const LoopVoice& v,
                    const Lifetime& life) override {
    if (!v.clip) return;
    Loop& loop = loops_[{owner, layer}];
    // A repeated call with the same clip keeps the running stream and only updates its values, so
    // the loop does not start over. When a new clip cannot be loaded the id stays 0, which
    // applyLoop() skips.
    if (loop.id == 0 || loop.clip != v.clip) {
      if (loop.id) mixer_.remove(loop.id);
      loop.id = 0;
      loop.clip = v.clip;
      StreamMixer::Samples samples = samplesFor(*v.clip);
      if (!samples) return;
      loop.id = mixer_.add(std::move(samples));
    }
    loop.life = life.watch();
    loop.voice = v;
    applyLoop(loop);
  }

  void stopLoopVoices(const void* owner) override {
    for (auto it = loops_.begin(); it != loops_.end();) {
      if (it->first.first == owner) {
        mixer_.remove(it->second.id);
        it = loops_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  struct Clip {
    SoundClip source;
    Mix_Chunk* chunk = nullptr;
    StreamMixer::Samples mono;
  };
  struct Voice {
    int channel;
    Mix_Chunk* chunk;
    std::weak_ptr<void> life;
  };
  struct MusicVoice {
    SoundSource* source = nullptr;
    std::weak_ptr<void> life;
    Mix_Music* music = nullptr;
  };
  struct Loop {
    int id = 0;
    const SoundClip* clip = nullptr;
    std::weak_ptr<void> life;
    LoopVoice voice;
  };
  struct PairHash {
    size_t operator()(const std::pair<const void*, int>& k) const {
      return std::hash<const void*>()(k.first) * 31 + static_cast<size_t>(k.second);
    }
  };

  // Runs on SDL's audio thread. len is in bytes: 4096 with two 16-bit channels is 1024 frames.
  // Channel volumes do not reach what is added here, so applyLoop() works out the full gain.
  static void postMix(void* self, Uint8* stream, int len) {
    auto* me = static_cast<MixerBackend*>(self);
    int frames = len / (2 * me->channels_);
    me->mixer_.mixInto(reinterpret_cast<int16_t*>(stream), frames, me->channels_);
  }

  // Mix_Playing also counts a paused channel, so a paused voice still owns its channel.
  static bool owns(const Voice& v) {
    return Mix_Playing(v.channel) && Mix_GetChunk(v.channel) == v.chunk;
  }

  SpatialGain spatialOf(Vec3 position, float nearDistance, float maxDistance) const {
    if (!hasListener_) return {};
    return spatialize(listenerPos_, listenerRight_, position, nearDistance, maxDistance);
  }

  void applyVolume(SoundSource& s, Voice& voice) {
    // The factors multiply: a source at 0.5 under a group gain of 1 and a listener volume of 0.5
    // gives 0.25, which is 32 on the mixer's scale of 128.
    float gain =
        std::clamp(s.volume, 0.0f, 1.0f) * audioMix().groupGain(s.soundGroup()) * listener_;
    if (s.spatial) {
      SpatialGain g = spatialOf(s.object().position(), s.nearDistance, s.maxDistance);
      gain *= g.gain;
      Mix_SetPanning(voice.channel, static_cast<Uint8>(std::lround(255 * g.left)),
                     static_cast<Uint8>(std::lround(255 * g.right)));
    }
    Mix_Volume(voice.channel, static_cast<int>(std::lround(MIX_MAX_VOLUME * gain)));
  }

  void applyLoop(const Loop& loop) {
    if (!loop.id) return;
    const LoopVoice& v = loop.voice;
    float gain = std::clamp(v.gain, 0.0f, 1.0f) * audioMix().groupGain(v.group) * listener_;
    // While a full-screen ad covers the game, the game is not heard going on under it.
    if (rt_.frameWorkHeld()) gain = 0;
    SpatialGain g;
    if (v.spatial) g = spatialOf(v.position, v.nearDistance, v.maxDistance);
    mixer_.set(loop.id, {v.pitch, gain * g.gain * g.left, gain * g.gain * g.right});
  }

  void playMusic(SoundSource& s) {
    Mix_Music* m = musicFor(*s.clip);
    if (!m) return;
    if (music_.source == &s && music_.music == m) {
      if (Mix_PausedMusic()) Mix_ResumeMusic();
      if (Mix_PlayingMusic()) return;
    }
    MusicVoice next{&s, s.lifetime().watch(), m};
    if (Mix_PlayingMusic() && !Mix_PausedMusic()) {
      // The tune on now fades out first; the frame hook fades the next one in after it.
      if (Mix_FadingMusic() != MIX_FADING_OUT) Mix_FadeOutMusic(kMusicFadeMs);
      // Only one tune can wait, so a later request during the fade replaces an earlier one.
      pendingMusic_ = next;
      music_ = {};
      return;
    }
    Mix_HaltMusic();
    startMusic(next);
  }

  void startMusic(const MusicVoice& m) {
    music_ = m;
    // music_ must be set before this call, which reads its source's volume. The fade then rises to
    // that level.
    setListenerVolume(listener_);
    if (Mix_FadeInMusic(m.music, m.source->loop ? -1 : 1, kMusicFadeMs) != 0)
      Log::warning(std::string("music: ") + Mix_GetError());
  }

  void frame() {
    // Sources that died without stopping (a paused one when its scene unloads) are silenced.
    for (auto it = voices_.begin(); it != voices_.end();) {
      if (it->second.life.expired()) {
        if (owns(it->second)) Mix_HaltChannel(it->second.channel);
        it = voices_.erase(it);
      } else if (!Mix_Playing(it->second.channel)) {
        it = voices_.erase(it);
      } else {
        ++it;
      }
    }
    if (music_.source && music_.life.expired()) {
      // Its scene is gone: the tune fades out across the load rather than stopping dead.
      if (Mix_PausedMusic())
        Mix_HaltMusic();
      else
        Mix_FadeOutMusic(kMusicFadeMs);
      music_ = {};
    }
    if (pendingMusic_.source && pendingMusic_.life.expired()) pendingMusic_ = {};
    if (pendingMusic_.source && !Mix_PlayingMusic()) {
      MusicVoice next = pendingMusic_;
      pendingMusic_ = {};
      startMusic(next);
    }
    for (auto it = loops_.begin(); it != loops_.end();) {
      if (it->second.life.expired()) {
        mixer_.remove(it->second.id);
        it = loops_.erase(it);
      } else {
        ++it;
      }
    }
    // The listener is found before the volumes are applied, so that pan and distance use this
    // frame's camera.
    hasListener_ = findListener(rt_, listenerPos_, listenerRight_);
    setListenerVolume(rt_.listenerVolume());
    for (auto& [k, loop] : loops_) applyLoop(loop);
  }

  void warnOnce(const SoundClip& clip, const std::string& path, const std::string& why) {
    if (warned_.insert(path).second)
      Log::warning("sound \"" + clip.name + "\": cannot read " + path + " (" + why +
                   "); it stays silent");
  }

  Mix_Music* musicFor(const SoundClip& clip) {
    std::string path = (rt_.assetDir() / clip.file).string();
    auto it = musics_.find(path);
    // A failed load is cached as null too, so the file is not tried again on every play.
    if (it != musics_.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) warnOnce(clip, path, Mix_GetError());
    musics_[path] = m;
    return m;
  }

  // The clip as mono floats at the device rate, for the pitched loops.
  StreamMixer::Samples samplesFor(const SoundClip& clip) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return nullptr;
    Clip& c = clips_[&clip];
    if (!c.mono) {
      auto mono = std::make_shared<std::vector<float>>();
      const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
      // The mixer converted the chunk to the device's rate and channel count on loading, so only
      // the channels need averaging: a stereo frame of 16384 and 0 becomes 0.25.
      size_t frames = chunk->alen / (2 * static_cast<size_t>(channels_));
      mono->resize(frames);
      for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int ch = 0; ch < channels_; ++ch)
          sum += pcm[f * static_cast<size_t>(channels_) + static_cast<size_t>(ch)];
        (*mono)[f] = sum / (32768.0f * static_cast<float>(channels_));
      }
      c.mono = std::move(mono);
    }
    return c.mono;
  }

  Mix_Chunk* chunkFor(const SoundClip& clip) {
    // The key is only an address, so an edited clip, or a new one at the same place, is recognised
    // by comparing file, frequency and seconds. A match returns the cached chunk, even a null one,
    // without another load.
    auto it = clips_.find(&clip);
    if (it != clips_.end()) {
      const SoundClip& c = it->second.source;
      if (c.file == clip.file && c.frequency == clip.frequency && c.seconds == clip.seconds)
        return it->second.chunk;
      if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
    }
    Clip& entry = clips_[&clip];
    entry.source = clip;
    entry.chunk = nullptr;
    entry.mono = nullptr;
    if (!clip.file.empty()) {
      std::string path = soundFile(rt_.assetDir() / clip.file).string();
      entry.chunk = Mix_LoadWAV(path.c_str());
      if (!entry.chunk) warnOnce(clip, path, Mix_GetError());
    } else {
      std::vector<uint8_t> wav = toneWav(clip.frequency, clip.seconds, rate_);
      entry.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
      if (!entry.chunk) Log::warning("sound \"" + clip.name + "\": " + Mix_GetError());
    }
    return entry.chunk;
  }

  Runtime& rt_;
  int rate_;
  int channels_;
  float listener_ = 1;
  bool hasListener_ = false;
  Vec3 listenerPos_, listenerRight_{1, 0, 0};
  std::shared_ptr<void> alive_ = std::make_shared<char>(0);
  std::unordered_map<const SoundClip*, Clip> clips_;
  std::unordered_map<SoundSource*, Voice> voices_;
  std::unordered_map<std::string, Mix_Music*> musics_;
  std::unordered_set<std::string> warned_;
  MusicVoice music_, pendingMusic_;
  StreamMixer mixer_;
  std::unordered_map<std::pair<const void*, int>, Loop, PairHash> loops_;
};

}  // namespace

std::unique_ptr<AudioBackend> createAudioBackend(Runtime& rt) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::info(std::string("no audio (") + SDL_GetError() + "): the game runs silent");
    return std::make_unique<SilentBackend>();
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::info(std::string("no audio device (") + Mix_GetError() + "): the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<SilentBackend>();
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(32);
  int rate = MIX_DEFAULT_FREQUENCY, channels = 2;
  Uint16 format = 0;
  // The device may have opened with other settings than asked for, and the tones, mono conversion
  // and post-mix hook need the real ones. Later code divides by the channel count, hence the
  // minimum of 1.
  Mix_QuerySpec(&rate, &format, &channels);
  return std::make_unique<MixerBackend>(rt, rate, std::max(1, channels), format == AUDIO_S16SYS);
}

bool audioDeviceOpen(const AudioBackend* b) {
  return dynamic_cast<const MixerBackend*>(b) != nullptr;
}

}  // namespace vorn
