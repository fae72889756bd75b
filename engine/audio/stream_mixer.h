// Looping voices whose pitch can change smoothly while they play (the engine note): each voice
// reads its mono samples at a variable rate with linear interpolation and is added into the
// device's interleaved 16-bit buffer. The frame thread sets the targets; the audio thread mixes,
// gliding gain and pitch over each buffer so that changes do not click.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace vorn {

struct VoiceTarget {
  float pitch = 1;            // playback rate: 2 is an octave up
  float left = 0, right = 0;  // gains, 0..1
};

class StreamMixer {
 public:
  using Samples = std::shared_ptr<const std::vector<float>>;  // mono, -1..1, at the device rate

  // A new voice at gain 0; returns its id.
  int add(Samples samples);
  void set(int voice, VoiceTarget target);
  void remove(int voice);
  bool has(int voice) const;
  VoiceTarget target(int voice) const;
  size_t size() const;

  // Adds every voice into `out` (frames * channels interleaved samples, 1 or 2 channels),
  // saturating at the 16-bit limits.
  void mixInto(int16_t* out, int frames, int channels);

 private:
  struct Voice {
    Samples samples;
    double position = 0;
    VoiceTarget target, current;
  };
  mutable std::mutex mutex_;
  std::unordered_map<int, Voice> voices_;
  int next_ = 1;
};

}  // namespace vorn
