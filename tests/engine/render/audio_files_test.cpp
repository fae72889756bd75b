// The game's own sound files through SDL's disk audio driver: two horns make different sound,
// a missing file is one warning and silence, music mixes in and the music switch mutes it, and a
// sound named as a WAV plays from the Ogg shipped in its place (as the browser page packs them).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/audio_mix.h"
#include "engine/base/log.h"
#include "engine/platform/audio_backend.h"
#include "engine/scene/builtins.h"
#include "tests/engine/render/window_fixture.h"

namespace vorn {
namespace {

struct Mix {
  std::vector<int16_t> samples;  // interleaved stereo
  int loudest() const {
    int m = 0;
    for (int16_t s : samples) m = std::max(m, std::abs(static_cast<int>(s)));
    return m;
  }
  // Sign changes of the left channel per second of mix (the device runs at 44.1 kHz).
  double crossingsPerSecond() const {
    int n = 0, last = 0;
    size_t loud = 0;
    for (size_t i = 0; i < samples.size(); i += 2) {
      int s = samples[i];
      if (std::abs(s) < 200) continue;  // below the noise floor of a fade
      ++loud;
      if (last && (s > 0) != (last > 0)) ++n;
      last = s;
    }
    return loud ? n * 44100.0 / static_cast<double>(loud) : 0;
  }
};

class AudioFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerBuiltins(registry_);
    rt_ = std::make_unique<Runtime>(std::filesystem::path(VORN_SOURCE_DIR) / "assets", registry_);
    rt_->setSceneTable({{"Audio", "scenes/fixtures/audio_files.json"}});
    ASSERT_TRUE(rt_->loadSceneNow("Audio"));
  }
  void TearDown() override {
    rt_.reset();
    audioMix() = AudioMix();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  SoundSource* source(const char* name) {
    return rt_->activeScene()->find(name)->getComponent<SoundSource>();
  }

  // Plays `name` through the disk driver for about `seconds` of mix; empty when no device.
  std::optional<Mix> record(const char* name, double seconds, const char* tag) {
    std::filesystem::path raw =
        test::outputDir() /
        (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + tag +
         ".raw");
    std::filesystem::remove(raw);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    auto backend = createAudioBackend(*rt_);
    if (!audioDeviceOpen(backend.get())) return std::nullopt;
    rt_->frame(1.0 / 60);
    source(name)->play();
    auto written = [&] {
      std::error_code ec;
      auto n = std::filesystem::file_size(raw, ec);
      return ec ? 0 : n;
    };
    const auto want = static_cast<uintmax_t>(seconds * 44100 * 4);
    for (int i = 0; written() < want && i < 600; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
      rt_->frame(1.0 / 60);
    }
    source(name)->stop();
    backend.reset();
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Mix m;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      m.samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                               (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    return m;
  }

  TypeRegistry registry_;
  std::unique_ptr<Runtime> rt_;
};

TEST_F(AudioFilesTest, TwoHornsSoundDifferent) {
  auto classic = record("Classic", 0.5, "classic");
  if (!classic) GTEST_SKIP() << "SDL's disk audio driver is not available";
  auto truck = record("Truck", 0.5, "truck");
  ASSERT_TRUE(truck);
  EXPECT_GT(classic->loudest(), 4000);
  EXPECT_GT(truck->loudest(), 4000);
  // The car horn's two tones sit around 400-500 Hz, the air horn's chord near 150-230 Hz.
  double c = classic->crossingsPerSecond(), t = truck->crossingsPerSecond();
  EXPECT_GT(c, t * 1.3) << "classic " << c << " truck " << t;
}

TEST_F(AudioFilesTest, MissingFileIsOneWarningAndSilence) {
  LogCapture log;
  auto mix = record("Missing", 0.25, "");
  if (!mix) GTEST_SKIP() << "SDL's disk audio driver is not available";
  EXPECT_EQ(mix->loudest(), 0);
  int warnings = 0;
  for (const std::string& l : log.lines())
    warnings += l.find("no_such_sound.wav") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(AudioFilesTest, MusicIsMixedAndTheSwitchMutesIt) {
  auto on = record("Tune", 1.0, "on");
  if (!on) GTEST_SKIP() << "SDL's disk audio driver is not available";
  EXPECT_GT(on->loudest(), 2000);
  audioMix().setMusicOn(false);
  auto off = record("Tune", 0.5, "off");
  ASSERT_TRUE(off);
  EXPECT_EQ(off->loudest(), 0);
}

TEST_F(AudioFilesTest, AWavNamePlaysTheOggShippedInItsPlace) {
  namespace fs = std::filesystem;
  const fs::path source = fs::path(VORN_SOURCE_DIR) / "assets";
  const fs::path assets = test::outputDir() / "ogg_in_place_of_wav";
  fs::remove_all(assets);
  fs::create_directories(assets / "scenes/fixtures");
  fs::create_directories(assets / "sounds");
  fs::copy_file(source / "scenes/fixtures/audio_files.json",
                assets / "scenes/fixtures/audio_files.json");
  fs::copy_file(source / "sounds/music_menu.ogg", assets / "sounds/horn_classic.ogg");
  rt_.reset();
  rt_ = std::make_unique<Runtime>(assets, registry_);
  rt_->setSceneTable({{"Audio", "scenes/fixtures/audio_files.json"}});
  ASSERT_TRUE(rt_->loadSceneNow("Audio"));
  LogCapture log;
  auto mix = record("Classic", 0.5, "ogg");
  if (!mix) GTEST_SKIP() << "SDL's disk audio driver is not available";
  EXPECT_GT(mix->loudest(), 2000);
  EXPECT_FALSE(log.contains("horn_classic"));
}

}  // namespace
}  // namespace vorn
