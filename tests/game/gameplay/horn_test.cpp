// The horn in play: a horn press (the H key or the gamepad's Y button) sounds the horn chosen in
// the garage, once per press; a stored choice outside the list sounds the first horn with one
// warning; nothing sounds while the game is paused.
#include "engine/audio/sound_source.h"
#include "engine/base/log.h"
#include "gameplay/horn_player.h"
#include "gameplay_fixture.h"

namespace vorn::testing {
namespace {

class HornTest : public GameplayTest {
 protected:
  SoundSource& horn() {
    SceneObject* o = session().runtime().activeScene()->find("Horn");
    if (!o || !o->getComponent<SoundSource>()) throw std::runtime_error("no Horn sound source");
    return *o->getComponent<SoundSource>();
  }
  void press() {
    session().runtime().input().pressHorn();
    frames(1);
  }
};

TEST_F(HornTest, EachPressSoundsTheChosenHorn) {
  GameSession& s = play(0, 2);
  struct Case {
    int stored;
    const char* clip;
    int warnings;
  };
  int plays = 0;
  for (Case c : {Case{2, "GarageHornTwin", 0},
                 {0, "GarageHornClassic", 0},
                 {3, "GarageHornSiren", 0},
                 {9, "GarageHornClassic", 1}}) {
    SCOPED_TRACE(c.stored);
    s.store().setInt("BuyHorn", c.stored);
    int warnings = 0;
    int sink =
        Log::addSink([&](LogLevel l, std::string_view) { warnings += l == LogLevel::Warning; });
    press();
    Log::removeSink(sink);
    EXPECT_EQ(horn().playCount(), ++plays);
    ASSERT_NE(horn().clip, nullptr);
    EXPECT_EQ(horn().clip->name, c.clip);
    EXPECT_EQ(warnings, c.warnings);
  }
  frames(3);
  EXPECT_EQ(horn().playCount(), plays) << "a press sounds once, not every frame after it";
  session().runtime().clock().setTimeScale(0);
  press();
  EXPECT_EQ(horn().playCount(), plays) << "silent while paused";
}

}  // namespace
}  // namespace vorn::testing
