// Each vehicle's engine note in the real gameplay scene, read at the mixer's inputs: it follows
// the drive (pitch up with speed, louder on throttle) and goes silent when the level is paused.
#include "engine/audio/engine_sound.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>
#include <utility>

#include "engine/audio/sound_source.h"
#include "engine/platform/audio_backend.h"
#include "tests/game/gameplay/gameplay_fixture.h"

namespace vorn::testing {
namespace {

// Keeps the last setting of every looping voice, as the mixer would receive it.
class RecordingAudio : public AudioBackend {
 public:
  RecordingAudio() { AudioBackend::setCurrent(this); }
  ~RecordingAudio() override { AudioBackend::setCurrent(nullptr); }
  void play(SoundSource&) override {}
  void pause(SoundSource&) override {}
  void stop(SoundSource&) override {}
  void setListenerVolume(float) override {}
  void setLoopVoice(const void* owner, int layer, const LoopVoice& v, const Lifetime&) override {
    loops[{owner, layer}] = v;
  }
  void stopLoopVoices(const void* owner) override {
    for (auto it = loops.begin(); it != loops.end();)
      it = it->first.first == owner ? loops.erase(it) : std::next(it);
  }
  float loudest(const void* owner) const {
    float g = 0;
    for (auto& [k, v] : loops)
      if (k.first == owner) g = std::max(g, v.gain);
    return g;
  }
  std::map<std::pair<const void*, int>, LoopVoice> loops;
};

class EngineSoundTest : public GameplayTest {
 protected:
  EngineSound* note(int vehicle) {
    SceneObject* o =
        session_->runtime().activeScene()->find("Sounds/Engine" + std::to_string(vehicle));
    return o ? o->getComponent<EngineSound>() : nullptr;
  }
  void drive(float throttle, double s) {
    for (int f = 0; f < static_cast<int>(s * 60); ++f) {
      session_->runtime().input().setVehicle({throttle, 0, 0});
      session_->frame();
    }
  }
  RecordingAudio audio_;
};

TEST_F(EngineSoundTest, PitchRisesWithEngineSpeedAndOnlyTheDrivenVehicleIsHeard) {
  play(0, 1);
  EngineSound* driven = note(1);
  ASSERT_NE(driven, nullptr);
  drive(0, 0.5);
  float idlePitch = driven->layers()[0].pitch;
  EXPECT_NEAR(driven->rpm(), driven->idleRpm, 50);
  EXPECT_GT(audio_.loudest(driven), 0) << "idling is heard";
  drive(1, 1.5);
  EXPECT_GT(driven->speed(), 3) << "the vehicle moved off";
  EXPECT_GT(driven->rpm(), driven->idleRpm + 500);
  ASSERT_TRUE(audio_.loops.count({driven, 0}));
  EXPECT_GT(audio_.loops.at({driven, 0}).pitch, idlePitch);
  EXPECT_EQ(audio_.loops.at({driven, 0}).group, SoundGroup::Engine);
  for (int other : {0, 2, 3}) {
    ASSERT_NE(note(other), nullptr);
    EXPECT_EQ(audio_.loudest(note(other)), 0) << "hidden vehicle " << other;
  }
}

TEST_F(EngineSoundTest, PausingSilencesTheEngineAndResumeBringsItBack) {
  play(0, 0);
  EngineSound* n = note(0);
  ASSERT_NE(n, nullptr);
  drive(1, 1);
  ASSERT_GT(audio_.loudest(n), 0);
  call("pause");
  drive(1, 0.2);
  EXPECT_EQ(audio_.loudest(n), 0);
  EXPECT_EQ(session_->runtime().listenerVolume(), 0) << "the level's own pause rule stays";
  call("Resume");
  drive(1, 0.2);
  EXPECT_GT(audio_.loudest(n), 0);
  // Failing stops time without touching the listener volume: the engine is silent all the same.
  call("fail");
  drive(1, 0.2);
  EXPECT_EQ(audio_.loudest(n), 0);
}

// A level driven for a second through SDL's disk driver: the engine, the music and the rest of
// the level's sounds land in the mixed output.
TEST_F(GameplayTest, ALevelRunsMixedOutputIsNotSilent) {
  std::filesystem::path raw = data_.path() / "level_mix.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  play(0, 2);
  auto backend = createAudioBackend(session_->runtime());
  bool open = audioDeviceOpen(backend.get());
  if (open) {
    for (int f = 0; f < 70; ++f) {
      session_->runtime().input().setVehicle({1, 0, 0});
      session_->frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }
  backend.reset();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  if (!open) GTEST_SKIP() << "SDL's disk audio driver is not available";
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44100u);
  long long energy = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    int s = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                 (static_cast<uint8_t>(bytes[i + 1]) << 8));
    energy += static_cast<long long>(s) * s;
  }
  double rms = std::sqrt(static_cast<double>(energy) / static_cast<double>(bytes.size() / 2));
  EXPECT_GT(rms, 300) << "the level's mix is (nearly) silent";
}

}  // namespace
}  // namespace vorn::testing
