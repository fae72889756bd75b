// The pitched loop mixer: rate, looping, gain glide and saturation on a known ramp.
#include "engine/audio/stream_mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn {
namespace {

StreamMixer::Samples constant(float v, size_t n = 64) {
  return std::make_shared<std::vector<float>>(n, v);
}

TEST(StreamMixer, PitchSetsHowFastTheLoopIsRead) {
  // A ramp 0, 1/100, 2/100, ...: the sample read after n frames shows the position.
  auto ramp = std::make_shared<std::vector<float>>();
  for (int i = 0; i < 100; ++i) ramp->push_back(static_cast<float>(i) / 100);
  for (float pitch : {0.5f, 1.0f, 2.0f}) {
    StreamMixer m;
    int v = m.add(ramp);
    m.set(v, {pitch, 1, 1});
    std::vector<int16_t> warm(2 * 10, 0);
    m.mixInto(warm.data(), 10, 2);  // the glide from the start values ends here
    std::vector<int16_t> out(2 * 20, 0);
    m.mixInto(out.data(), 20, 2);
    // Over 20 frames the read position moved 20 * pitch samples: so did the ramp's value.
    float moved = (out[38] - out[0]) / 32767.0f * 100;
    EXPECT_NEAR(moved, 19 * pitch, 0.6) << pitch;
  }
}

TEST(StreamMixer, LoopsWrapAndGainsGlideFromSilence) {
  StreamMixer m;
  int v = m.add(constant(0.5f, 8));
  std::vector<int16_t> out(2 * 100, 0);
  m.mixInto(out.data(), 100, 2);
  for (int16_t s : out) EXPECT_EQ(s, 0) << "a new voice is silent until set";
  m.set(v, {1, 1, 0});
  std::fill(out.begin(), out.end(), 0);
  m.mixInto(out.data(), 100, 2);
  EXPECT_LT(out[0], out[198]) << "the gain rises over the buffer instead of jumping";
  EXPECT_NEAR(out[198], 16383, 2);
  EXPECT_EQ(out[199], 0) << "right gain 0";
  std::fill(out.begin(), out.end(), 0);
  m.mixInto(out.data(), 100, 2);  // 8-sample loop read 100 times over: still sound throughout
  for (int f = 0; f < 100; ++f) EXPECT_NEAR(out[2 * f], 16383, 2);
}

TEST(StreamMixer, AddsToWhatIsThereAndSaturates) {
  StreamMixer m;
  int a = m.add(constant(1.0f));
  int b = m.add(constant(1.0f));
  m.set(a, {1, 1, 1});
  m.set(b, {1, 1, 1});
  std::vector<int16_t> out(2 * 16, 20000);
  m.mixInto(out.data(), 16, 2);
  m.mixInto(out.data(), 16, 2);
  for (int16_t s : out) EXPECT_EQ(s, 32767);
  m.remove(a);
  m.remove(b);
  EXPECT_EQ(m.size(), 0u);
  std::vector<int16_t> mono(16, 7);
  m.mixInto(mono.data(), 16, 1);
  for (int16_t s : mono) EXPECT_EQ(s, 7);
}

}  // namespace
}  // namespace vorn
