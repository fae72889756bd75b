/*
 * Mixes looping sample buffers into 16-bit output, each voice resampled at its own pitch. Callers
 * add a voice, steer it with set() and finally remove it; mixInto() adds the voices on top of what
 * the buffer already holds, moving each from its current values to its target over the block. One
 * mutex guards the voice map, so other calls wait while a block is mixed.
 */
#include "engine/audio/stream_mixer.h"

#include <algorithm>
#include <cmath>

namespace vorn {

int StreamMixer::add(Samples samples) {
  std::lock_guard lock(mutex_);
  int id = next_++;
  voices_[id].samples = std::move(samples);
  return id;
}

void StreamMixer::set(int voice, VoiceTarget target) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // mixInto() wraps the play position only at its upper end, so the pitch has to stay positive.
  target.pitch = std::clamp(target.pitch, 0.05f, 8.0f);
  target.left = std::clamp(target.left, 0.0f, 1.0f);
  target.right = std::clamp(target.right, 0.0f, 1.0f);
  it->second.target = target;
}

void StreamMixer::remove(int voice) {
  std::lock_guard lock(mutex_);
  voices_.erase(voice);
}

bool StreamMixer::has(int voice) const {
  std::lock_guard lock(mutex_);
  return voices_.count(voice) != 0;
}

VoiceTarget StreamMixer::target(int voice) const {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voice);
  return it == voices_.end() ? VoiceTarget{} : it->second.target;
}

size_t StreamMixer::size() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void StreamMixer::mixInto(int16_t* out, int frames, int channels) {
  std::lock_guard lock(mutex_);
  if (frames <= 0 || channels < 1) return;
  for (auto& [id, v] : voices_) {
    const std::vector<float>& s = *v.samples;
    if (s.size() < 2) continue;
    const double len = static_cast<double>(s.size());
    VoiceTarget from = v.current, to = v.target;
    for (int f = 0; f < frames; ++f) {
      // Reaches exactly 1 on the last frame, so the next block carries on from the target without
      // an audible step.
      float k = static_cast<float>(f + 1) / static_cast<float>(frames);
      float pitch = from.pitch + (to.pitch - from.pitch) * k;
      float l = from.left + (to.left - from.left) * k;
      float r = from.right + (to.right - from.right) * k;
      size_t i = static_cast<size_t>(v.position);
      // The last sample blends towards the first, which keeps the loop point continuous.
      size_t j = i + 1 < s.size() ? i + 1 : 0;
      float frac = static_cast<float>(v.position - static_cast<double>(i));
      float x = s[i] + (s[j] - s[i]) * frac;
      v.position += pitch;
      while (v.position >= len) v.position -= len;
      int16_t* o = out + static_cast<ptrdiff_t>(f) * channels;
      auto add = [](int16_t& dst, float val) {
        // Summed in float and clamped after each voice, so loud mixes saturate instead of wrapping
        // round.
        float sum = static_cast<float>(dst) + val * 32767.0f;
        dst = static_cast<int16_t>(std::clamp(sum, -32768.0f, 32767.0f));
      };
      if (channels == 1) {
        add(o[0], x * 0.5f * (l + r));
      } else {
        add(o[0], x * l);
        add(o[1], x * r);
      }
    }
    v.current = to;
  }
}

}  // namespace vorn
