// The real gameplay scene driven with the real vehicle: the way of a finished level from the
// start pose through the finish, the pickups on the way, falling into a gorge, and the camera.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/sound_source.h"
#include "engine/base/log.h"
#include "engine/physics/box_trigger.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle.h"
#include "engine/render/ui_layout.h"
#include "engine/scene/components/animation.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "gameplay/level_route.h"
#include "gameplay/touch_rotation.h"
#include "gameplay_fixture.h"
#include "support/route_driver.h"

namespace vorn::testing {
namespace {

class GameplaySceneTest : public GameplayTest {
 protected:
  SceneObject& vehicle() { return *game().Players.at(static_cast<size_t>(Garage_Vorn_Kx::_index)); }
  void holdThrottle(float steer = 0) {
    VehicleControls c;
    c.throttle = 1;
    c.steer = steer;
    rt().input().setVehicle(c);
  }
  void release() { rt().input().setVehicle({}); }
  std::vector<SceneObject*> tagged(SceneObject& root, const std::string& tag) {
    std::vector<SceneObject*> out;
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
      if (o.compareTag(tag)) out.push_back(&o);
      for (auto& c : o.children()) walk(*c);
    };
    walk(root);
    return out;
  }
  int played(SoundSource* s) { return s ? s->playCount() : -1; }
  std::vector<std::string> levelKeys() {
    std::vector<std::string> out;
    for (const std::string& k : store().keys())
      if (k.rfind("Level", 0) == 0 && k != "LevelCash") out.push_back(k);
    return out;
  }
  std::string label(size_t i) { return game().TotalCoins.at(i)->text; }
  // Level 3: beside its bridge, `ahead` metres past the run-up spot 21 m before the gorge.
  void besideTheBridge(float ahead) {
    SceneObject& run = *game().Levels.at(2)->find("Approach0");
    vehicle().getComponent<Vehicle>()->teleport(
        run.position() + run.right() * 14 + run.forward() * ahead, run.rotation());
  }
};

// Level 1: every pickup vanishes with its sound and pays nothing (each taken by dropping the
// vehicle onto it), then a drive along the route from the start pose at full throttle reaches the
// finish, which pays once; the ending view and the level-complete panel follow.
TEST_F(GameplaySceneTest, DrivingTheFirstLevelToTheFinishPaysAndCompletesIt) {
  struct Case {
    int cashBefore, levelCashBefore;  // -1: no key
    int cashAfter, levelCashAfter;
  };
  for (Case c : {Case{300, -1, 800, 500}, Case{800, 500, 1300, 1000}}) {
    SCOPED_TRACE("TotalCash " + std::to_string(c.cashBefore));
    play(0);
    if (c.cashBefore >= 0) store().setInt("TotalCash", c.cashBefore);
    if (c.levelCashBefore >= 0) store().setInt("LevelCash", c.levelCashBefore);
    SceneObject& level = *game().Levels.at(0);
    SceneObject& finish = *tagged(level, "Finish").at(0);
    const auto coins = tagged(level, "coin");
    const auto boxes = tagged(level, "coinbox");
    ASSERT_FALSE(coins.empty());
    ASSERT_FALSE(boxes.empty());
    Vehicle& car = *vehicle().getComponent<Vehicle>();
    for (const auto* list : {&coins, &boxes})
      for (SceneObject* o : *list) {
        car.teleport(o->position(), o->rotation());
        frames(3);
      }
    // Pickups change no coins: the finish is the first change of the balance.
    for (SceneObject* o : coins) EXPECT_FALSE(o->activeSelf()) << o->name();
    for (SceneObject* o : boxes) EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_EQ(played(game().coin), static_cast<int>(coins.size()));
    EXPECT_EQ(played(game().coinbox), static_cast<int>(boxes.size()));
    EXPECT_EQ(store().getInt("TotalCash"), c.cashBefore);
    SceneObject& start = *game().Player_Positions.at(0);
    car.teleport(start.position(), start.rotation());
    RouteDriver driver(*level.getComponent<LevelRoute>());
    const double finishAt = secondsUntil(
        [&] {
          rt().input().setVehicle(driver.step(vehicle(), car, GameSession::kFrame));
          return store().getInt("TotalCash") != c.cashBefore;
        },
        90);
    release();
    ASSERT_GT(finishAt, 0) << "the vehicle never reached the finish";
    EXPECT_EQ(store().getInt("TotalCash"), c.cashAfter);
    EXPECT_EQ(store().getInt("LevelCash"), c.levelCashAfter);
    EXPECT_EQ(label(0), std::to_string(c.levelCashAfter));
    EXPECT_EQ(label(1), std::to_string(c.cashAfter));
    EXPECT_FALSE(finish.getComponent<BoxTrigger>()->enabled());
    EXPECT_FLOAT_EQ(vehicle().getComponent<RigidBody>()->drag, 7.5f);
    for (size_t i = 0; i < game().FinishSounds.size(); ++i)
      EXPECT_EQ(played(game().FinishSounds[i]), i == 0 ? 1 : 0) << "finish sound " << i;

    // Back out of the zone and into it again: it is off, so nothing more is paid or started.
    car.teleport(finish.position() - finish.forward() * 12 + Vec3{0, 0.5f, 0}, finish.rotation());
    frames(3);
    car.teleport(finish.position(), finish.rotation());
    frames(3);
    EXPECT_EQ(store().getInt("TotalCash"), c.cashAfter);
    EXPECT_EQ(game().sequences().count(), 1u);

    SceneObject& ending = *game().EndingScene.at(0);
    const double endingAt = secondsUntil([&] { return ending.activeSelf(); }, 10);
    EXPECT_NEAR(endingAt, 1.0 - 6 * GameSession::kFrame, kFrameSlack);  // six frames spent above
    SceneObject& panel = *game().Panels.at(1);
    const double panelAt = secondsUntil([&] { return panel.activeSelf(); }, 10);
    EXPECT_NEAR(panelAt, 5.0, kFrameSlack);
    EXPECT_FALSE(ending.activeSelf());
    EXPECT_FALSE(game().Level_No_Text.at(0)->activeSelf());
    EXPECT_EQ(levelKeys(), std::vector<std::string>{"Level0"});
    EXPECT_EQ(store().getInt("Level0"), 1);
    EXPECT_EQ(rt().clock().timeScale(), 0.0);
  }
}

TEST_F(GameplaySceneTest, DrivingIntoTheGorgeFailsTheLevel) {
  play(2);
  rt().setListenerVolume(0.5f);
  besideTheBridge(0);
  holdThrottle();
  const double failedAt = secondsUntil([&] { return game().Panels.at(2)->activeSelf(); }, 20);
  ASSERT_GT(failedAt, 0);
  EXPECT_EQ(rt().clock().timeScale(), 0.0);
  EXPECT_EQ(rt().listenerVolume(), 0.5f);
  EXPECT_EQ(store().getInt("TotalCash"), 0);
}

// The back key presses a button tagged "Escape" of the top-most layer (in play: pause). Once a way
// out is taken none may be left, or a pause would freeze time under the loading panel for good.
TEST_F(GameplaySceneTest, EveryWayOutLeavesTheBackKeyNothingToPress) {
  auto backButtons = [&] {
    const render::UiLayout ui = render::layoutUi(rt().scenes(), 1280, 720);
    int n = 0;
    for (size_t i = render::firstReachable(ui); i < ui.nodes.size(); ++i) {
      const render::UiNode& node = ui.nodes[i];
      n += node.button && node.button->interactable && node.object->compareTag("Escape");
    }
    return n;
  };
  for (const char* path :
       {"Canvas/Panels/Pause/RestartButton", "Canvas/Panels/Pause/HomeButton",
        "Canvas/Panels/Complete/NextButton", "Canvas/Panels/Complete/RestartButton",
        "Canvas/Panels/Complete/HomeButton", "Canvas/Panels/Fail/RestartButton",
        "Canvas/Panels/Fail/HomeButton"}) {
    SCOPED_TRACE(path);
    play(0);
    EXPECT_EQ(backButtons(), 1);
    SceneObject& button = obj(path);
    button.parent()->setActive(true);  // its panel, as the level shows it
    ASSERT_TRUE(button.getComponent<Button>()->click());
    EXPECT_TRUE(game().LoadingPanel->activeSelf());
    EXPECT_EQ(backButtons(), 0);
  }
}

// Over the edge and then restarted before landing in the fall zone: the fall must not freeze
// time under the loading panel, or the reload never comes.
TEST_F(GameplaySceneTest, AFallAfterLeavingBeganDoesNotFailTheLevel) {
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "restarted while falling" : "just falling");
    play(2);
    besideTheBridge(32);  // over the middle of the gorge
    Handle<GamePlay_Vorn_Kx> before = GamePlay_Vorn_Kx::instance;
    SceneObject& failPanel = *game().Panels.at(2);
    if (restart) call("Restart");
    bool failed = false;
    const double reloadedAt = secondsUntil(
        [&] {
          failed |= before && failPanel.activeSelf();
          return !before || (failed && !restart);
        },
        6);
    EXPECT_EQ(failed, !restart);
    if (restart) {
      EXPECT_NEAR(reloadedAt, 3.5, kFrameSlack);
      EXPECT_EQ(rt().clock().timeScale(), 1.0);
    }
  }
}

// The follow camera rides with the shown vehicle at its start offset while the vehicle climbs,
// pitches and rolls, and only a drag changes where it looks.
TEST_F(GameplaySceneTest, TheCameraFollowsTheDrivenVehicleWithoutTurningWithIt) {
  for (int v : {0, 3}) {
    SCOPED_TRACE("vehicle " + std::to_string(v));
    play(0, v);
    TouchRotation* camera = vehicle().getComponentInChildren<TouchRotation>();
    ASSERT_NE(camera, nullptr);
    SceneObject& eye = camera->object();
    EXPECT_TRUE(eye.activeInHierarchy());
    const Vec3 offset = camera->capturedOffset();
    const Quat look = eye.rotation();
    holdThrottle();
    seconds(6);  // over the first hill
    EXPECT_GT(distance(vehicle().position(), game().Player_Positions.at(0)->position()), 40);
    EXPECT_LT(distance(eye.position() - vehicle().position(), offset), 1e-3f);
    // Float quaternions resolve angles of about 0.04 degrees (a dot product one ulp below 1).
    EXPECT_LT(angleBetween(eye.rotation(), look), 0.05f);
  }
}

// A bridge starts its clip for a solid contact with an object tagged "bridge", and only that.
TEST_F(GameplaySceneTest, OnlyALowerCaseBridgeTagOpensTheBridge) {
  for (const char* tag : {"bridge", "Bridge", "Player"}) {
    SCOPED_TRACE(tag);
    LogCapture log;
    play(2);
    SceneObject& barrier = *game().Levels.at(2)->find("Barrier0");
    Animation& clip = *barrier.getComponent<Animation>();
    ASSERT_FALSE(clip.enabled());
    vehicle().setTag(tag);
    SceneObject& run = *game().Levels.at(2)->find("Approach0");
    vehicle().getComponent<Vehicle>()->teleport(run.position(), run.rotation());
    holdThrottle();
    seconds(6);  // into the barrier
    const bool opens = std::string(tag) == "bridge";
    EXPECT_EQ(clip.enabled(), opens);
    const auto lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Bridge") > 0, opens);
  }
}

}  // namespace
}  // namespace vorn::testing
