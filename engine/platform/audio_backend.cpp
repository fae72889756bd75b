#include "engine/platform/audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"

namespace vorn {
namespace {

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
    float env = std::min({1.0f, static_cast<float>(i) / ramp, static_cast<float>(n - i) / ramp});
    float s = 0.4f * env * std::sin(2 * 3.14159265f * frequency * t);
    put16(b, static_cast<uint16_t>(static_cast<int16_t>(s * 32767)));
  }
  return b;
}

class MixerBackend : public AudioBackend {
 public:
  MixerBackend(Runtime& rt, int rate) : rt_(rt), rate_(rate) {
    AudioBackend::setCurrent(this);
    std::weak_ptr<void> alive = alive_;
    rt.addFrameHook([this, alive](double) {
      if (alive.lock()) frame();
    });
  }
  ~MixerBackend() override {
    if (AudioBackend::current() == this) AudioBackend::setCurrent(nullptr);
    Mix_HaltChannel(-1);
    for (auto& [k, c] : clips_)
      if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void play(SoundSource& s) override {
    if (!s.clip) return;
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
      Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
      ch = Mix_PlayChannel(-1, chunk, s.loop ? -1 : 0);
    }
    if (ch < 0) return;
    for (auto v = voices_.begin(); v != voices_.end();)
      v = v->second.channel == ch ? voices_.erase(v) : std::next(v);
    voices_[&s] = {ch, chunk, s.lifetime().watch()};
    Mix_Volume(ch, volumeOf(s));
  }

  void pause(SoundSource& s) override {
    auto it = voices_.find(&s);
    if (it != voices_.end() && owns(it->second)) Mix_Pause(it->second.channel);
  }

  void stop(SoundSource& s) override {
    auto it = voices_.find(&s);
    if (it == voices_.end()) return;
    if (owns(it->second)) Mix_HaltChannel(it->second.channel);
    voices_.erase(it);
  }

  void setListenerVolume(float v) override {
    listener_ = std::clamp(v, 0.0f, 1.0f);
    for (auto& [src, voice] : voices_)
      if (!voice.life.expired() && owns(voice)) Mix_Volume(voice.channel, volumeOf(*src));
  }

 private:
  struct Clip {
    SoundClip source;
    Mix_Chunk* chunk = nullptr;
  };
  struct Voice {
    int channel;
    Mix_Chunk* chunk;
    std::weak_ptr<void> life;
  };

  static bool owns(const Voice& v) {
    return Mix_Playing(v.channel) && Mix_GetChunk(v.channel) == v.chunk;
  }
  int volumeOf(const SoundSource& s) const {
    return static_cast<int>(
        std::lround(MIX_MAX_VOLUME * std::clamp(s.volume, 0.0f, 1.0f) * listener_));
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
    setListenerVolume(rt_.listenerVolume());
  }

  Mix_Chunk* chunkFor(const SoundClip& clip) {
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
    if (!clip.file.empty()) {
      std::string path = (rt_.assetDir() / clip.file).string();
      entry.chunk = Mix_LoadWAV(path.c_str());
      if (!entry.chunk)
        Log::warning("sound \"" + clip.name + "\": cannot read " + path + " (" + Mix_GetError() +
                     "); it stays silent");
    } else {
      std::vector<uint8_t> wav = toneWav(clip.frequency, clip.seconds, rate_);
      entry.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
      if (!entry.chunk) Log::warning("sound \"" + clip.name + "\": " + Mix_GetError());
    }
    return entry.chunk;
  }

  Runtime& rt_;
  int rate_;
  float listener_ = 1;
  std::shared_ptr<void> alive_ = std::make_shared<char>(0);
  std::unordered_map<const SoundClip*, Clip> clips_;
  std::unordered_map<SoundSource*, Voice> voices_;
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
  Mix_QuerySpec(&rate, &format, &channels);
  return std::make_unique<MixerBackend>(rt, rate);
}

bool audioDeviceOpen(const AudioBackend* b) {
  return dynamic_cast<const MixerBackend*>(b) != nullptr;
}

}  // namespace vorn
