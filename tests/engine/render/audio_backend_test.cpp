// The SDL2_mixer backend through SDL's disk audio driver (the mix lands in a file), and the
// silent fallback when no device opens.
#include "engine/platform/audio_backend.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/builtins.h"
#include "tests/engine/render/window_fixture.h"

namespace vorn {
namespace {

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerBuiltins(registry_);
    rt_ = std::make_unique<Runtime>(std::filesystem::path(VORN_SOURCE_DIR) / "assets", registry_);
    rt_->setSceneTable({{"Audio", "scenes/fixtures/render_audio.json"}});
    ASSERT_TRUE(rt_->loadSceneNow("Audio"));
    speaker_ = rt_->activeScene()->find("Speaker")->getComponent<SoundSource>();
  }
  void TearDown() override {
    rt_.reset();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  // Plays the speaker's tone through the disk driver for at least 0.6 s of real time, and on
  // until a quarter second of mix has been written (a loaded machine writes it late); returns the
  // loudest 16-bit sample written.
  int loudestSampleOfMix(float listenerVolume) {
    // One file per test: CTest may run the tests side by side.
    std::filesystem::path raw =
        test::outputDir() /
        (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".raw");
    std::filesystem::remove(raw);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    rt_->setListenerVolume(listenerVolume);
    auto backend = createAudioBackend(*rt_);
    if (!audioDeviceOpen(backend.get())) return -1;
    EXPECT_EQ(AudioBackend::current(), backend.get());
    rt_->frame(1.0 / 60);
    speaker_->play();
    auto written = [&] {
      std::error_code ec;
      auto n = std::filesystem::file_size(raw, ec);
      return ec ? 0 : n;
    };
    for (int i = 0; i < 36 || (written() <= 44100u && i < 600); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
      rt_->frame(1.0 / 60);
    }
    backend.reset();
    EXPECT_EQ(AudioBackend::current(), nullptr);
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GT(bytes.size(), 44100u) << "the disk driver wrote less than a quarter second";
    int loudest = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      int16_t s = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                       (static_cast<uint8_t>(bytes[i + 1]) << 8));
      loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    return loudest;
  }

  TypeRegistry registry_;
  std::unique_ptr<Runtime> rt_;
  SoundSource* speaker_ = nullptr;
};

TEST_F(AudioTest, PlayedToneReachesTheMix) {
  int loudest = loudestSampleOfMix(1);
  if (loudest < 0) GTEST_SKIP() << "SDL's disk audio driver is not available";
  EXPECT_GT(loudest, 4000);
}

TEST_F(AudioTest, ListenerVolumeZeroSilencesTheMix) {
  int loudest = loudestSampleOfMix(0);
  if (loudest < 0) GTEST_SKIP() << "SDL's disk audio driver is not available";
  EXPECT_EQ(loudest, 0);
}

TEST_F(AudioTest, NoDeviceMeansSilentBackendAndOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  auto backend = createAudioBackend(*rt_);
  ASSERT_NE(backend, nullptr);
  EXPECT_FALSE(audioDeviceOpen(backend.get()));
  EXPECT_EQ(AudioBackend::current(), backend.get());
  speaker_->play();
  speaker_->pause();
  rt_->frame(1.0 / 60);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("silent"));
  backend.reset();
  EXPECT_EQ(AudioBackend::current(), nullptr);
}

}  // namespace
}  // namespace vorn
