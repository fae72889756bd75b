// The level controller on the stand-in scene: building the run, the level scripts, pause, fail,
// the completion sequence and the three ways out, with their timings in scaled time.
#include <string>
#include <vector>

#include "core/save_keys.h"
#include "engine/base/log.h"
#include "gameplay_fixture.h"

namespace vorn::testing {
namespace {

// Warning lines written while it lives.
class Warnings {
 public:
  Warnings()
      : sink_(Log::addSink([this](LogLevel level, std::string_view line) {
          // The callback captures this, so the object has to stay at one address for as long as
          // the sink is registered.
          if (level == LogLevel::Warning) lines_.emplace_back(line);
        })) {}
  // Runs before the members are destroyed, so no log line can reach lines_ after it is gone.
  ~Warnings() { Log::removeSink(sink_); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  // Declared before sink_: members are built in this order, so the vector exists by the time the
  // registered callback can append to it.
  std::vector<std::string> lines_;
  int sink_;
};

class ControllerTest : public GameplayTest {
 protected:
  GameSession& start(int level, int vehicle = 0, adsdk::FillMode fill = adsdk::FillMode::None) {
    return play(level, vehicle, assets_.path(), fill);
  }
  // The saved keys that start with "Level", which is what rfind at position 0 tests. LevelCash
  // shares the prefix but belongs to no single level, so it is left out.
  std::vector<std::string> levelKeys() {
    std::vector<std::string> out;
    for (const std::string& k : store().keys())
      if (k.rfind("Level", 0) == 0 && k != "LevelCash") out.push_back(k);
    return out;
  }
  bool samePose(SceneObject& a, SceneObject& b) {
    return distance(a.position(), b.position()) < 1e-4f &&
           angleBetween(a.rotation(), b.rotation()) < 0.02f;
  }
  bool poseIs(SceneObject& a, Vec3 p, Quat q) {
    return distance(a.position(), p) < 1e-4f && angleBetween(a.rotation(), q) < 0.02f;
  }
  // A position without a banner reads "none", which keeps a banner that never arrived apart from
  // one that is "hidden".
  std::string bannerAt(adsdk::AdPosition p) {
    auto b = session().ads().bannerAt(p);
    return b ? std::string(adsdk::bannerStatusName(b->state)) : "none";
  }

  GameplayAssets assets_{controllerScene()};
};

TEST_F(ControllerTest, SceneStartBuildsTheChosenLevelWithTheChosenVehicleOnItsStartPose) {
  struct Case {
    int level, vehicle;
    double scriptWait;  // how long the level's script runs
  };
  // LevelNo counts from 0, so case 5 is the sixth level, the one whose script logs Level6B at the
  // start and Level6A when its wait ends.
  for (Case c : {Case{0, 0, 3}, Case{1, 1, 2}, Case{4, 0, 2}, Case{5, 1, 3}, Case{9, 1, 3}}) {
    SCOPED_TRACE("LevelNo " + std::to_string(c.level) + ", vehicle " + std::to_string(c.vehicle));
    LogCapture log;
    start(c.level, c.vehicle);
    const std::string car = "Car" + std::to_string(c.vehicle);
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(obj("Car" + std::to_string(i)).activeSelf(), i == c.vehicle);
    for (int i = 0; i < 10; ++i) {
      const std::string n = std::to_string(i);
      EXPECT_EQ(obj("Level" + n).activeSelf(), i == c.level) << "Level" << n;
      EXPECT_EQ(obj("Texts/Text" + n).activeSelf(), i == c.level) << "Text" << n;
      EXPECT_FALSE(obj("Level" + n + "/Ending").activeSelf());
    }
    // The pose of this level's own start point: the script for this level, and only it, ran.
    EXPECT_TRUE(samePose(obj(car), obj("Level" + std::to_string(c.level) + "/Start")));
    EXPECT_EQ(game().sequences().count(), 1u);
    EXPECT_EQ(rt().clock().timeScale(), 1.0);
    EXPECT_EQ(log.contains("Level6B"), c.level == 5);
    // Brackets the end of the script: with a wait of 3 s it must still run at 3 s minus the slack
    // and be gone at 3 s plus the slack.
    seconds(c.scriptWait - kFrameSlack);
    EXPECT_EQ(game().sequences().count(), 1u);
    seconds(2 * kFrameSlack);
    EXPECT_EQ(game().sequences().count(), 0u);
    EXPECT_EQ(log.contains("Level6A"), c.level == 5);
  }
}

TEST_F(ControllerTest, SixthLevelLogsAgainAfterThreeSecondsOfPlayNotCountingThePause) {
  LogCapture log;
  start(5);
  EXPECT_TRUE(log.contains("Level6B"));
  seconds(1);
  call("pause");
  // Far longer than the 2 s the script has left, so a wait that ran on through the pause would
  // have logged by now.
  seconds(10);
  EXPECT_FALSE(log.contains("Level6A"));
  call("Resume");
  // Counted from Resume: 1 s of the 3 s wait passed before the pause, so 2 s remain.
  double later = secondsUntil([&] { return log.contains("Level6A"); }, 5);
  EXPECT_NEAR(later, 2.0, kFrameSlack);
}

TEST_F(ControllerTest, AnIndexOutsideItsListShowsNothingForItAndWarnsOnce) {
  struct Case {
    int level, vehicle;
  };
  // Exactly one of the two indices is out of range in each case, which is why one warning is
  // expected and the valid index must still show its object.
  for (Case c : {Case{10, 0}, Case{-1, 1}, Case{3, 2}, Case{3, -1}}) {
    SCOPED_TRACE("LevelNo " + std::to_string(c.level) + ", vehicle " + std::to_string(c.vehicle));
    const bool levelOk = c.level >= 0 && c.level < 10, vehicleOk = c.vehicle == 0 || c.vehicle == 1;
    // Created before the start, because the warning may come while the scene is being built.
    Warnings warnings;
    start(c.level, c.vehicle);
    seconds(4);  // past any level script's wait
    EXPECT_EQ(warnings.lines().size(), 1u);
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(obj("Car" + std::to_string(i)).activeSelf(), vehicleOk && i == c.vehicle);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(obj("Level" + std::to_string(i)).activeSelf(), levelOk && i == c.level);
      EXPECT_EQ(obj("Texts/Text" + std::to_string(i)).activeSelf(), levelOk && i == c.level);
    }
    // The run still works: it can be paused and left.
    call("pause");
    EXPECT_TRUE(obj("Panels/Pause").activeSelf());
    call("Home");
    // Just past the 3.5 s that Home waits before it loads the menu.
    seconds(3.6);
    EXPECT_EQ(sceneName(), "MainMenuVorn1");
  }
}

TEST_F(ControllerTest, LeavingLoadsTheNextSceneAfterItsDelay) {
  struct Case {
    const char* name;
    int level;
    std::vector<const char*> handlers;  // called together
    // Each Next raises LevelNo at once, not at the load: two calls on 3 give 5 straight away, and
    // the load still comes 3 s after them.
    int levelAfter;                     // LevelNo at once and after the load
    double delay;
    const char* scene;
  };
  const Case cases[] = {
      {"Next on 3", 3, {"Next"}, 4, 3.0, "GamePlayVorn1"},
      {"Next on 9", 9, {"Next"}, 10, 3.0, "MainMenuVorn1"},
      {"Next twice on 3", 3, {"Next", "Next"}, 5, 3.0, "GamePlayVorn1"},
      // Past the last level every value goes to the main menu, not only 10.
      {"Next twice on 9", 9, {"Next", "Next"}, 11, 3.0, "MainMenuVorn1"},
      {"Restart", 4, {"Restart"}, 4, 3.5, "GamePlayVorn1"},
      {"Home", 4, {"Home"}, 4, 3.5, "MainMenuVorn1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.level);
    // The handle empties when its controller is unloaded. That marks the moment of the load even
    // where the next scene has the same name as the old one.
    Handle<GamePlay_Vorn_Kx> before = GamePlay_Vorn_Kx::instance;
    for (const char* h : c.handlers) call(h);
    EXPECT_EQ(Levels_Vorn_Kx::LevelNo, c.levelAfter);
    EXPECT_TRUE(obj("Loading").activeSelf());
    // The wait before the load runs in scaled time, so it can only end while the clock runs.
    EXPECT_EQ(rt().clock().timeScale(), 1.0);
    const double took = secondsUntil([&] { return !before; }, 6);
    EXPECT_NEAR(took, c.delay, kFrameSlack);
    frames(1);  // the new scene starts
    EXPECT_EQ(sceneName(), c.scene);
    EXPECT_EQ(Levels_Vorn_Kx::LevelNo, c.levelAfter);
    EXPECT_EQ(rt().clock().timeScale(), 1.0);
    if (std::string(c.scene) == "GamePlayVorn1") {
      const std::string level = "Level" + std::to_string(c.levelAfter);
      EXPECT_TRUE(obj(level).activeSelf());
      EXPECT_TRUE(samePose(obj("Car0"), obj(level + "/Start")));
      EXPECT_NE(GamePlay_Vorn_Kx::instance.get(), nullptr);
    } else {
      // The handle of an unloaded controller reads empty; nothing can reach it.
      EXPECT_EQ(GamePlay_Vorn_Kx::instance.get(), nullptr);
    }
  }
}

TEST_F(ControllerTest, RestartPutsTheVehicleBackOnTheSameStartPose) {
  start(2);
  SceneObject& car = obj("Car0");
  // The pose is kept by value, since Restart unloads the scene that car belongs to; the vehicle is
  // looked up afresh afterwards.
  const Vec3 p = car.position();
  const Quat q = car.rotation();
  car.setPosition(p + Vec3{30, 2, 60});
  car.rotate(Vec3::up(), 75, Space::World);
  call("Restart");
  seconds(3.6);
  EXPECT_TRUE(poseIs(obj("Car0"), p, q));
}

TEST_F(ControllerTest, PauseFreezesAndSilencesResumeRunsAgainButLeavesThePanel) {
  start(0, 0, adsdk::FillMode::Fill);
  frames(2);  // the top banners arrive
  call("pause");
  frames(2);
  EXPECT_TRUE(obj("Panels/Pause").activeSelf());
  EXPECT_EQ(rt().listenerVolume(), 0.0f);
  EXPECT_EQ(rt().clock().timeScale(), 0.0);
  // The bottom left banner comes with the pause and is hidden again by Resume, while the two top
  // ones stay shown.
  EXPECT_EQ(bannerAt(adsdk::AdPosition::BottomLeft), "shown");
  call("Resume");
  frames(2);
  EXPECT_EQ(rt().listenerVolume(), 1.0f);
  EXPECT_EQ(rt().clock().timeScale(), 1.0);
  EXPECT_TRUE(obj("Panels/Pause").activeSelf());
  EXPECT_EQ(bannerAt(adsdk::AdPosition::BottomLeft), "hidden");
  EXPECT_EQ(bannerAt(adsdk::AdPosition::TopLeft), "shown");
  EXPECT_EQ(bannerAt(adsdk::AdPosition::TopRight), "shown");
}

TEST_F(ControllerTest, FailShowsItsPanelAndFreezesButKeepsTheVolume) {
  for (bool pausedFirst : {false, true}) {
    SCOPED_TRACE(pausedFirst ? "paused first" : "while playing");
    start(1);
    if (pausedFirst) call("pause");
    // Read just before the fail instead of being a fixed number: a pause has already silenced the
    // listener, and the fail must not turn it up again.
    const float volume = rt().listenerVolume();
    call("fail");
    EXPECT_TRUE(obj("Panels/Fail").activeSelf());
    EXPECT_EQ(rt().clock().timeScale(), 0.0);
    EXPECT_EQ(rt().listenerVolume(), volume);
  }
}

// A pause silences the listener, which outlives the scene: leaving must not carry the silence
// into the next scene.
TEST_F(ControllerTest, LeavingAPausedLevelTurnsTheSoundBackOn) {
  for (const char* handler : {"Restart", "Next", "Home"}) {
    SCOPED_TRACE(handler);
    start(2);
    call("pause");
    call(handler);
    EXPECT_EQ(rt().listenerVolume(), 1.0f);
    // Longer than each of the three ways out takes (3 s for Next, 3.5 s for Restart and Home), so
    // the checks below read the next scene.
    seconds(3.6);
    EXPECT_EQ(rt().listenerVolume(), 1.0f);
    EXPECT_EQ(rt().clock().timeScale(), 1.0);
  }
}

TEST_F(ControllerTest, CompletionShowsTheEndingThenThePanelAndRecordsOnlyThisLevel) {
  struct Case {
    double pausedFor;  // a pause half a second after the finish, this long
  };
  for (Case c : {Case{0}, Case{4}}) {
    SCOPED_TRACE("paused for " + std::to_string(c.pausedFor) + " s");
    start(4);
    // Starts the record at 0, so that the 1 read once the panel shows can only come from this
    // completion.
    store().setInt("Level4", 0);
    call("Completed");
    SceneObject& ending = obj("Level4/Ending");
    if (c.pausedFor > 0) {
      seconds(0.5);
      call("pause");
      seconds(c.pausedFor);
      call("Resume");
    }
    const double shown = secondsUntil([&] { return ending.activeSelf(); }, 20);
    // The ending is due 1 s of play after the finish. With a 4 s pause, 0.5 + 4 s have gone by
    // before the measuring starts and about 0.5 s is left, so both sides come to 5 s.
    EXPECT_NEAR(shown + (c.pausedFor > 0 ? 0.5 + c.pausedFor : 0), 1.0 + c.pausedFor, kFrameSlack);
    EXPECT_TRUE(obj("Texts/Text4").activeSelf());
    EXPECT_FALSE(obj("Panels/Complete").activeSelf());
    // The level is not recorded yet while the ending shows; the record is there once the panel is.
    EXPECT_EQ(store().getInt("Level4"), 0);
    const double panel = secondsUntil([&] { return obj("Panels/Complete").activeSelf(); }, 20);
    // Counted from the ending, so the panel comes 6 s of play after the finish.
    EXPECT_NEAR(panel, 5.0, kFrameSlack);
    EXPECT_FALSE(ending.activeSelf());
    EXPECT_FALSE(obj("Texts/Text4").activeSelf());
    EXPECT_EQ(store().getInt("Level4"), 1);
    EXPECT_EQ(levelKeys(), std::vector<std::string>{"Level4"});
    EXPECT_EQ(rt().clock().timeScale(), 0.0);
  }
}

// Paused or failed near the end of the completion, then left: the completion would freeze time
// during the leave's waits and hold the loading panel forever.
TEST_F(ControllerTest, ACompletionUnderWayDoesNotStallTheWayOut) {
  struct Case {
    const char* freeze;
    const char* leave;
    double delay;
    const char* scene;
  };
  const Case cases[] = {{"pause", "Home", 3.5, "MainMenuVorn1"},
                        {"fail", "Restart", 3.5, "GamePlayVorn1"},
                        {"pause", "Next", 3.0, "GamePlayVorn1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.freeze) + " then " + c.leave);
    start(3);
    call("Completed");
    // The completion would freeze time 6 s after the finish, which is 2 s from here. That falls
    // inside the 3 or 3.5 s wait of each way out, where it would do the harm.
    seconds(4);
    call(c.freeze);
    Handle<GamePlay_Vorn_Kx> before = GamePlay_Vorn_Kx::instance;
    call(c.leave);
    bool froze = false;
    const double took = secondsUntil(
        [&] {
          // Sampled on every check, because a freeze that was lifted again before the load would
          // not show at the end. The leave itself sets the clock running, so a zero seen here
          // comes from the completion.
          froze |= rt().clock().timeScale() == 0;
          return !before;
        },
        10);
    EXPECT_NEAR(took, c.delay, kFrameSlack);
    EXPECT_FALSE(froze);
    frames(1);
    EXPECT_EQ(sceneName(), c.scene);
  }
}

TEST_F(ControllerTest, TiltAlwaysLeavesTheTiltChoice) {
  start(0);
  // A value other than 0, so the first call has to change it. The repeats show that Tilt sets the
  // choice and does not toggle it.
  store().setInt(keys::MobileControl, 5);
  for (int i = 0; i < 3; ++i) {
    call("Tilt");
    EXPECT_EQ(store().getInt(keys::MobileControl), 0);
  }
}

}  // namespace
}  // namespace vorn::testing
