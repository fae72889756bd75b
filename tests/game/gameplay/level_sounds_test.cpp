// The level's own sounds in the real gameplay scene: the fail sting, each level's tune, and the
// driven vehicle's effects wired to whichever vehicle is played.
#include <gtest/gtest.h>

#include "engine/audio/sound_source.h"
#include "engine/audio/vehicle_sounds.h"
#include "engine/physics/vehicle.h"
#include "tests/game/gameplay/gameplay_fixture.h"

namespace vorn::testing {
namespace {

class LevelSoundsTest : public GameplayTest {
 protected:
  // Gives -1 for an object without a sound source, so a missing component fails a check for 0
  // plays as well as one for 1.
  int played(const std::string& path) {
    auto* s = obj(path).getComponent<SoundSource>();
    return s ? s->playCount() : -1;
  }
};

TEST_F(LevelSoundsTest, FailPlaysTheFailSoundAndLeavesTheVolumeAlone) {
  play(0, 0);
  EXPECT_EQ(played("Sounds/Fail"), 0);
  call("fail");
  EXPECT_EQ(played("Sounds/Fail"), 1);
  EXPECT_EQ(rt().listenerVolume(), 1);
  EXPECT_EQ(rt().clock().timeScale(), 0);
}

TEST_F(LevelSoundsTest, EachLevelPlaysItsOwnTuneAndOnlyThat) {
  struct Case {
    int levelNo;
    const char* tune;
    const char* silent;
  };
  // Both tunes are in the scene whichever level is played, so each case also names the one that
  // must stay silent.
  for (Case c :
       {Case{0, "Sounds/MusicA", "Sounds/MusicB"}, Case{1, "Sounds/MusicB", "Sounds/MusicA"},
        Case{6, "Sounds/MusicA", "Sounds/MusicB"}, Case{9, "Sounds/MusicB", "Sounds/MusicA"}}) {
    play(c.levelNo, 0);
    EXPECT_EQ(played(c.tune), 1) << c.levelNo;
    EXPECT_EQ(played(c.silent), 0) << c.levelNo;
    auto* tune = obj(c.tune).getComponent<SoundSource>();
    EXPECT_TRUE(tune->loop);
    EXPECT_EQ(tune->soundGroup(), SoundGroup::Music);
  }
}

TEST_F(LevelSoundsTest, ThePlayedVehicleRollsAndLandsWithSound) {
  play(0, 2);
  auto* fx = obj("Sounds/VehicleFx").getComponent<VehicleSounds>();
  ASSERT_NE(fx, nullptr);
  // Full throttle for 90 frames, so that the truck is rolling along the road when the gain is
  // read.
  for (int f = 0; f < 90; ++f) {
    rt().input().setVehicle({1, 0, 0});
    session().frame();
  }
  EXPECT_GT(fx->rollGain(0), 0.1f) << "the road rolls as dirt";
  rt().input().setVehicle({0, 0, 0});
  SceneObject& truck = obj("Truck2");
  // The drive may already have counted landings, so only the difference from here on is checked.
  int landings = played("Sounds/VehicleFx/Landing");
  // Lifted 4 m with its rotation kept, so it drops the way it stood. At ordinary gravity the fall
  // takes about 0.9 s, and the 2 s below leave room for the landing and for a wrong second one to
  // be counted.
  truck.getComponent<Vehicle>()->teleport(truck.position() + Vec3{0, 4, 0}, truck.rotation());
  seconds(2);
  EXPECT_EQ(played("Sounds/VehicleFx/Landing") - landings, 1);
}

}  // namespace
}  // namespace vorn::testing
