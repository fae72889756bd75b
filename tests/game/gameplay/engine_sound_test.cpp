// Each vehicle's engine note in the real gameplay scene, read at the mixer's inputs: it follows
// the drive (pitch up with speed, louder on throttle) and goes silent when the level is paused.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "engine/audio/engine_sound.h"
#include "engine/audio/sound_source.h"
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
    SceneObject* o = session_->runtime().activeScene()->find("Sounds/Engine" + std::to_string(vehicle));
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

}  // namespace
}  // namespace vorn::testing
