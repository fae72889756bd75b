// The run's HUD and what drives with it, on the real gameplay scene with the real vehicle: the
// pickup counts and the progress bar over a whole run of the first level, the best time over
// several runs, the start countdown, the reset of a flipped vehicle and the chase camera along
// every level's route.
#include "gameplay/run_hud.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/best_time.h"
#include "core/save_keys.h"
#include "engine/base/log.h"
#include "engine/physics/box_trigger.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"
#include "engine/physics/vehicle.h"
#include "engine/scene/components/camera.h"
#include "engine/scene/components/renderer.h"
#include "engine/ui/widgets.h"
#include "gameplay/chase_camera.h"
#include "gameplay/flip_reset.h"
#include "gameplay/level_medals.h"
#include "gameplay/level_route.h"
#include "gameplay/pickup_burst.h"
#include "gameplay/route_progress.h"
#include "gameplay/run_context.h"
#include "gameplay/start_countdown.h"
#include "gameplay/touch_rotation.h"
#include "gameplay_fixture.h"
#include "menus/drive_settings.h"
#include "support/route_driver.h"

namespace vorn::testing {
namespace {

class RunHudTest : public GameplayTest {
 protected:
  template <class T>
  T& live() {
    T* t = rt().findComponent<T>();
    if (!t) throw std::runtime_error("no live component");
    return *t;
  }
  SceneObject& vehicle() { return *game().Players.at(static_cast<size_t>(Garage_Vorn_Kx::_index)); }
  Vehicle& drive() { return *vehicle().getComponent<Vehicle>(); }
  SceneObject& level() { return *game().Levels.at(static_cast<size_t>(Levels_Vorn_Kx::LevelNo)); }
  const std::vector<Vec3>& route() { return level().getComponent<LevelRoute>()->Points; }
  std::vector<SceneObject*> tagged(const char* tag) { return taggedBelow(&level(), tag); }
  std::string text(const std::string& path) { return obj(path).getComponent<TextLabel>()->text; }
  void throttle(bool on) { rt().input().setVehicle({on ? 1.0f : 0.0f, 0, 0}); }
  int hidden(const char* tag) {
    int n = 0;
    for (SceneObject* o : tagged(tag)) n += o->activeSelf() ? 0 : 1;
    return n;
  }
  SceneObject& finish() { return *tagged("Finish").at(0); }
  bool finished() { return !finish().getComponent<BoxTrigger>()->enabled(); }
  // Along the level's route at full throttle until the finish switches off (false past `limit`
  // seconds); `each` runs after every frame.
  bool driveToFinish(double limit = 120, const std::function<void()>& each = {}) {
    RouteDriver driver(*level().getComponent<LevelRoute>());
    const bool reached =
        secondsUntil(
            [&] {
              if (each) each();
              rt().input().setVehicle(driver.step(vehicle(), drive(), GameSession::kFrame));
              return finished();
            },
            limit) >= 0;
    throttle(false);
    return reached;
  }
  // Drops the vehicle onto a pickup, as driving over it would, and lets it be taken.
  void takePickup(SceneObject& o) {
    drive().teleport(o.position(), o.rotation());
    frames(3);
  }
};

// One run of the first level: the counts follow every pickup as it is hidden, the progress bar
// grows toward the finish and reads 100 % there, the time of the run is kept as the best.
TEST_F(RunHudTest, CountsAndProgressFollowTheRunToTheFinish) {
  play(0);
  RunHud& hud = live<RunHud>();
  const int coins = static_cast<int>(tagged("coin").size());
  const int boxes = static_cast<int>(tagged("coinbox").size());
  ASSERT_GT(coins, 1);
  ASSERT_GT(boxes, 0);
  EXPECT_EQ(text("RunCanvas/Gauges/CoinsBox/Coins"), "0/" + std::to_string(coins));
  EXPECT_EQ(text("RunCanvas/Gauges/CoinsBox/Boxes"), "0/" + std::to_string(boxes));
  EXPECT_EQ(text("RunCanvas/Gauges/Progress/Percent"), "0%");

  float lastProgress = 0;
  bool popped = false, sawSpeed = false, coinStandIn = false, boxStandIn = false;
  PickupBurst& burst = live<PickupBurst>();
  auto look = [&] {
    EXPECT_EQ(hud.coinsPicked(), hidden("coin"));
    EXPECT_EQ(hud.boxesPicked(), hidden("coinbox"));
    EXPECT_EQ(text("RunCanvas/Gauges/CoinsBox/Coins"),
              std::to_string(hidden("coin")) + "/" + std::to_string(coins));
    popped = popped || obj("RunCanvas/Gauges/Pop").activeSelf();
    coinStandIn =
        coinStandIn || (burst.popping() && obj("PickupEffects/CoinPop").activeInHierarchy());
    boxStandIn =
        boxStandIn || (burst.bursting() && obj("PickupEffects/Piece0").activeInHierarchy());
  };
  // The level's pickups lie over its country: each is taken by dropping the vehicle onto it.
  for (const char* tag : {"coin", "coinbox"})
    for (SceneObject* o : tagged(tag)) {
      SCOPED_TRACE(o->name());
      drive().teleport(o->position(), o->rotation());
      for (int f = 0; f < 3; ++f) {
        session().frame();
        look();
      }
    }
  // Then the drive from the start pose along the route to the finish.
  SceneObject& start = *game().Player_Positions.at(0);
  drive().teleport(start.position(), start.rotation());
  frames(1);
  lastProgress = hud.progress();
  const bool reached = driveToFinish(120, [&] {
    look();
    EXPECT_GE(hud.progress(), lastProgress - 0.01f) << "driving ahead never loses progress";
    lastProgress = hud.progress();
    sawSpeed = sawSpeed || std::stoi(text("RunCanvas/Gauges/SpeedBox/Speed")) > 40;
  });
  ASSERT_TRUE(reached) << "the vehicle never reached the finish";
  EXPECT_LT(lastProgress, 1.0f) << "only the finish itself reads as the whole way";
  EXPECT_GT(lastProgress, 0.9f);
  EXPECT_TRUE(popped) << "a pickup shows its +N";
  EXPECT_TRUE(coinStandIn) << "a coin pops as it goes";
  EXPECT_TRUE(boxStandIn) << "a coin box bursts";
  EXPECT_TRUE(sawSpeed) << "the speedometer shows km/h";
  frames(2);
  EXPECT_EQ(text("RunCanvas/Gauges/CoinsBox/Coins"),
            std::to_string(coins) + "/" + std::to_string(coins));
  EXPECT_EQ(text("RunCanvas/Gauges/CoinsBox/Boxes"),
            std::to_string(boxes) + "/" + std::to_string(boxes));
  EXPECT_FLOAT_EQ(hud.progress(), 1.0f);
  EXPECT_EQ(text("RunCanvas/Gauges/Progress/Percent"), "100%");

  // The timer stopped at the finish and the time is this level's best.
  const int ms = hud.runMs();
  EXPECT_GT(ms, 5000);
  seconds(2);
  EXPECT_EQ(hud.runMs(), ms);
  EXPECT_EQ(store().getInt("BestTime0"), ms);
  EXPECT_FALSE(store().hasKey("BestTime1"));
  // The complete panel shows the time beside the best; the HUD's gauges give way to it.
  EXPECT_FALSE(obj("RunCanvas/CompleteTimes").activeInHierarchy());
  seconds(4.5);
  ASSERT_TRUE(obj("Canvas/Panels/Complete").activeInHierarchy());
  EXPECT_TRUE(obj("RunCanvas/CompleteTimes").activeInHierarchy());
  EXPECT_FALSE(obj("RunCanvas/Gauges").activeInHierarchy());
  EXPECT_EQ(text("RunCanvas/CompleteTimes/RunTime"), formatRunTime(ms));
  EXPECT_EQ(text("RunCanvas/CompleteTimes/BestTime"), formatRunTime(ms));
  EXPECT_TRUE(obj("RunCanvas/CompleteTimes/NewBest").activeSelf());
}

// A taken coin fades out where it was, in a copy of the coin's material that no other coin shares;
// the finish lights its own gate (twice, then back to its colours) and not the whole screen.
TEST_F(RunHudTest, ATakenCoinFadesOutAndTheFinishFlashesItsGate) {
  play(0);
  PickupBurst& burst = live<PickupBurst>();
  SceneObject& pop = obj("PickupEffects/CoinPop");
  SceneObject& coin = *tagged("coin").at(0);
  // The coins' own material, which the stand-in is drawn like.
  const Material* shared = pop.getComponent<Renderer>()->materials.at(0);
  ASSERT_NE(shared, nullptr);
  const float sharedAlpha = shared->color.a;
  drive().teleport(coin.position(), coin.rotation());
  ASSERT_GE(secondsUntil([&] { return burst.popping(); }, 1), 0);
  const Material* fading = pop.getComponent<Renderer>()->materialAt(0);
  ASSERT_NE(fading, shared) << "the stand-in fades its own copy";
  float last = 1.01f;
  bool seenHalf = false;
  while (burst.popping()) {
    EXPECT_TRUE(pop.activeInHierarchy());
    EXPECT_LT(fading->color.a, last + 1e-6f) << "it only ever fades";
    last = fading->color.a;
    seenHalf = seenHalf || (last > 0.2f && last < 0.8f);
    frames(1);
  }
  EXPECT_TRUE(seenHalf) << "seen part-way faded, not just there and gone";
  frames(1);
  EXPECT_FALSE(pop.activeInHierarchy());
  EXPECT_FLOAT_EQ(shared->color.a, sharedAlpha) << "the level's other coins keep their colour";

  // To the finish from a little before it.
  const auto& pts = route();
  const size_t from = pts.size() - 3;
  drive().teleport(pts[from] + Vec3{0, 1, 0}, Quat::axisAngle(Vec3::up(), routeYawAt(pts, from)));
  RunHud& hud = live<RunHud>();
  ASSERT_TRUE(driveToFinish(30));
  Renderer& banner = *finish().find("Banner")->getComponent<Renderer>();
  const Color own = banner.materials.at(0)->color;
  float peak = 0;
  bool screenFlash = false;
  for (int f = 0; f < 90; ++f) {
    frames(1);
    peak = std::max(peak, hud.gateGlow());
    if (hud.gateGlow() > 0.9f) {
      EXPECT_GT(banner.materialAt(0)->color.r, own.r * 2);
    }
    screenFlash = screenFlash || obj("RunCanvas/Flash").getComponent<Image>()->enabled();
  }
  EXPECT_GT(peak, 0.9f) << "the gate lit up";
  EXPECT_FALSE(screenFlash) << "the finish does not flash the whole screen";
  EXPECT_EQ(hud.gateGlow(), 0);
  EXPECT_EQ(banner.materialAt(0)->color, own) << "back in its own colours";
}

// Three runs of the first level: a slow one, a faster one that becomes the best, a slower one
// that leaves it. The run's time counts from Go, so waiting before driving makes a run slower.
TEST_F(RunHudTest, TheBestTimeIsKeptAndOnlyImproves) {
  struct Run {
    double idle;  // seconds standing before driving
    bool newBest;
  };
  int best = 0;
  for (Run r : {Run{1.5, true}, Run{0, true}, Run{1.0, false}}) {
    SCOPED_TRACE("idle " + std::to_string(r.idle));
    play(0);
    if (r.idle > 0) seconds(r.idle);
    ASSERT_TRUE(driveToFinish());
    frames(2);
    const int ms = live<RunHud>().runMs();
    if (r.newBest) {
      EXPECT_TRUE(best == 0 || ms < best);
      best = ms;
    } else {
      EXPECT_GT(ms, best);
    }
    EXPECT_EQ(bestTimeMs(store(), 0), best);
    EXPECT_EQ(obj("RunCanvas/CompleteTimes/NewBest").activeSelf(), r.newBest);
    EXPECT_EQ(text("RunCanvas/CompleteTimes/BestTime"), formatRunTime(best));
    EXPECT_EQ(text("RunCanvas/CompleteTimes/RunTime"), formatRunTime(ms));
  }
}

// The medal of a finish on the complete panel, and the best kept: a perfect run inside gold's
// time wins gold and shows "Perfect run!"; a later silver or bronze shows its own medal but keeps
// the gold (and the hint says gold is won). The level's medal times are set on its LevelMedals
// to put each run on the side of them the case wants.
TEST_F(RunHudTest, TheCompletePanelShowsTheMedalAndTheBestOnlyImproves) {
  struct Run {
    bool pickAll;
    MedalTimes times;
    const char* medal;
    bool perfect;
    int kept;
  };
  const MedalTimes generous{600000, 590000}, strict{40, 20};
  const Run runs[] = {
      {false, generous, "Silver medal", false, 2},
      {true, generous, "Gold medal", true, 3},
      {true, strict, "Bronze medal", true, 3},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.medal);
    play(0);
    auto* medals = level().getComponent<LevelMedals>();
    ASSERT_NE(medals, nullptr) << "the level file sets medal times";
    medals->SilverMs = r.times.silverMs;
    medals->GoldMs = r.times.goldMs;
    if (r.pickAll) {
      for (SceneObject* o : tagged("coin")) takePickup(*o);
      for (SceneObject* o : tagged("coinbox")) takePickup(*o);
    }
    const auto& pts = route();
    const size_t from = pts.size() - 3;
    drive().teleport(pts[from] + Vec3{0, 1, 0}, Quat::axisAngle(Vec3::up(), routeYawAt(pts, from)));
    ASSERT_TRUE(driveToFinish(30));
    frames(2);
    RunHud& hud = live<RunHud>();
    EXPECT_EQ(hud.perfect(), r.perfect);
    EXPECT_EQ(text("RunCanvas/CompleteTimes/MedalText"), r.medal);
    EXPECT_EQ(obj("RunCanvas/CompleteTimes/Perfect").activeSelf(), r.perfect);
    EXPECT_EQ(store().getInt("Medal0"), r.kept);
    EXPECT_FALSE(store().hasKey("Medal1"));
    const std::string hint = text("RunCanvas/CompleteTimes/NextMedal");
    const std::string wanted = r.kept == 3 ? "Gold won: the best medal of the level"
                                           : "Gold: finish under " + formatRunTime(r.times.goldMs) +
                                                 " with every coin and box";
    EXPECT_EQ(hint, wanted);
  }
}

// The countdown begins after the level script: the start pose and the sixth level's log lines are
// as before, and the vehicle stays put under throttle until Go.
TEST_F(RunHudTest, TheCountdownHoldsTheVehicleUntilGo) {
  countdown = true;
  LogCapture log;
  play(5);
  EXPECT_TRUE(log.contains("Level6B"));
  const Vec3 start = game().Player_Positions.at(5)->position();
  EXPECT_NEAR(distance(vehicle().position(), start), 0, 1e-4);
  EXPECT_EQ(text("RunCanvas/Gauges/Countdown"), "3");
  throttle(true);
  seconds(1.2);
  EXPECT_EQ(text("RunCanvas/Gauges/Countdown"), "2");
  // Time stands still while paused: so does the countdown.
  call("pause");
  seconds(2);
  EXPECT_EQ(text("RunCanvas/Gauges/Countdown"), "2");
  call("Resume");
  seconds(1.6);
  EXPECT_EQ(text("RunCanvas/Gauges/Countdown"), "1");
  Vec3 d = vehicle().position() - start;
  EXPECT_LT(std::hypot(d.x, d.z), 0.2f) << "held under throttle";
  EXPECT_EQ(live<RunHud>().runMs(), 0);
  seconds(0.4);
  EXPECT_EQ(text("RunCanvas/Gauges/Countdown"), "GO!");
  EXPECT_TRUE(live<StartCountdown>().released());
  EXPECT_TRUE(log.contains("Level6A")) << "the script's own wait ends as it always did";
  seconds(1.5);
  d = vehicle().position() - start;
  EXPECT_GT(std::hypot(d.x, d.z), 3.0f) << "drives from Go";
  EXPECT_FALSE(obj("RunCanvas/Gauges/Countdown").activeSelf());
  EXPECT_GT(live<RunHud>().runMs(), 1000);
  throttle(false);
}

TEST_F(RunHudTest, SwitchingTheCountdownOffReleasesTheVehicleAtOnce) {
  countdown = true;
  play(0);
  EXPECT_FALSE(live<StartCountdown>().released());
  EXPECT_TRUE(rt().input().drivingHeld());
  store().setInt("CountdownOff", 1);  // as a script's set-pref does after the first frame
  frames(1);
  EXPECT_TRUE(live<StartCountdown>().released());
  EXPECT_FALSE(rt().input().drivingHeld());
  EXPECT_FALSE(obj("RunCanvas/Gauges/Countdown").activeSelf());
}

// A vehicle put on its roof (or its side) is offered the reset after 2 s, not before; the reset
// puts it upright on the route, facing along it, pays nothing, takes back no pickup and never
// finishes the run, even when the vehicle came to grief just before the finish.
TEST_F(RunHudTest, AFlippedVehicleIsOfferedTheResetAndPutBackOnTheRoute) {
  struct Case {
    const char* name;
    float roll;          // degrees about the vehicle's forward axis
    float beforeFinish;  // metres before the finish along the route's last heading; 0: mid-route
    bool atStart;        // on the level ground of the start instead (a side stays a side there)
  };
  for (Case c : {Case{"roof", 180, 0, false}, Case{"side", 90, 0, true},
                 Case{"roof by the finish", 180, 9, false}}) {
    SCOPED_TRACE(c.name);
    play(0);
    store().setInt("TotalCash", 300);
    // A pickup taken before the crash.
    takePickup(*tagged("coin").at(0));
    const int coinsTaken = hidden("coin");
    ASSERT_GT(coinsTaken, 0);
    const auto& pts = route();
    size_t from = c.atStart ? 0 : pts.size() / 2;
    // A side is laid down just clear of the ground: dropped from higher it may rock back onto its
    // wheels.
    Vec3 at = pts[from] + Vec3{0, c.atStart ? 0.3f : 1.5f, 0};
    if (c.beforeFinish > 0) {
      const Vec3 dir = normalize(pts.back() - pts[pts.size() - 2]);
      at = finish().position() - dir * c.beforeFinish + Vec3{0, -0.5f, 0};
    }
    const float yaw = routeYawAt(pts, from);
    drive().teleport(at,
                     Quat::axisAngle(Vec3::up(), yaw) * Quat::axisAngle(Vec3::forward(), c.roll));
    FlipReset& reset = live<FlipReset>();
    seconds(1.5);
    EXPECT_LT(vehicle().up().y, 0.5f) << "it stays where it was put";
    EXPECT_FALSE(reset.offered());
    EXPECT_FALSE(obj("RunCanvas/Gauges/ResetButton").activeInHierarchy());
    seconds(1.0);
    ASSERT_TRUE(reset.offered());
    ASSERT_TRUE(obj("RunCanvas/Gauges/ResetButton").activeInHierarchy());
    ASSERT_TRUE(obj("RunCanvas/Gauges/ResetButton").getComponent<Button>()->click());
    EXPECT_FALSE(obj("RunCanvas/Gauges/ResetButton").activeInHierarchy());
    EXPECT_GT(vehicle().up().y, 0.999f);
    // On a route point, facing along the route from it.
    const Vec3 p = vehicle().position();
    size_t on = pts.size();
    for (size_t i = 0; i < pts.size(); ++i)
      if (std::hypot(p.x - pts[i].x, p.z - pts[i].z) < 1e-3f) on = i;
    ASSERT_LT(on, pts.size() - 1) << "on a route point, never the last";
    EXPECT_NEAR(p.y, pts[on].y + reset.lift, 1e-3f);
    // Heading along the route as seen from above (on a slope the vehicle still stands level).
    auto flat = [](Vec3 v) { return normalize(Vec3{v.x, 0, v.z}); };
    EXPECT_GT(dot(flat(vehicle().forward()), flat(pts[on + 1] - pts[on])), 0.999f);
    // It settles upright on its wheels, in no finish, and nothing was paid or given back.
    seconds(2);
    EXPECT_GT(vehicle().up().y, 0.95f);
    EXPECT_FALSE(finished());
    EXPECT_FALSE(reset.offered());
    EXPECT_EQ(store().getInt("TotalCash"), 300);
    EXPECT_FALSE(store().hasKey("LevelCash"));
    EXPECT_GE(hidden("coin"), coinsTaken) << "no pickup comes back";
    EXPECT_FALSE(store().hasKey("Level0"));
  }
}

TEST_F(RunHudTest, TheResetDoesNothingUntilItIsOffered) {
  play(0);
  seconds(1);
  const Vec3 before = vehicle().position();
  live<FlipReset>().Reset();
  seconds(0.1);
  EXPECT_LT(distance(vehicle().position(), before), 0.05f);
}

// Off the playable ground, at the foot of the cliffs round the land, there is no way on: the reset
// is offered at once, with no wait for a stuck time; on the road it is not.
TEST_F(RunHudTest, LeavingThePlayableGroundOffersTheResetAtOnce) {
  play(0);
  const std::vector<float>& bounds = level().getComponent<LevelRoute>()->Bounds;
  ASSERT_EQ(bounds.size(), 4u) << "the level file gives its playable ground";
  FlipReset& reset = live<FlipReset>();
  seconds(1);
  EXPECT_FALSE(reset.offered());
  const Vec3 mid = route()[route().size() / 2];
  for (Vec3 astray :
       {Vec3{bounds[2] + 2, mid.y + 20, mid.z}, Vec3{mid.x, mid.y + 20, bounds[1] - 2}}) {
    play(0);
    seconds(1);
    drive().teleport(astray, Quat{});
    frames(2);
    EXPECT_TRUE(live<FlipReset>().offered()) << astray.x << ", " << astray.z;
  }
}

// With the chase camera chosen, along every level's route: the camera ends behind the vehicle,
// with a clear view of it and ground below it (never inside or under the ground).
TEST_F(RunHudTest, TheChaseCameraNeverEndsInsideTheGroundAlongAnyRoute) {
  for (int levelNo = 0; levelNo < GamePlay_Vorn_Kx::kLevelCount; ++levelNo) {
    SCOPED_TRACE("level " + std::to_string(levelNo + 1));
    play(levelNo);
    store().setInt("CameraMode", 1);
    frames(1);
    ChaseCamera& chase = live<ChaseCamera>();
    ASSERT_TRUE(chase.active());
    SceneObject& cam = *chase.cameraObject();
    const PhysicsWorld* world = PhysicsWorld::of(rt().activeScene());
    ASSERT_NE(world, nullptr);
    const auto& pts = route();
    ASSERT_GE(pts.size(), 2u);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      SCOPED_TRACE("route point " + std::to_string(i));
      const Vec3 start = pts[i] + Vec3{0, 1, 0};
      const Quat heading = Quat::axisAngle(Vec3::up(), routeYawAt(pts, i));
      drive().teleport(start, heading);
      throttle(true);
      seconds(0.5);
      throttle(false);
      const Vec3 c = cam.position();
      const Vec3 pivot = vehicle().position() + Vec3::up() * chase.pivotHeight;
      // Ground under the camera: a sweep down from inside the ground would meet none. (What
      // stands above a camera may be a lifted bridge boom, over the road it follows.)
      EXPECT_LT(world->sphereCast(c, c - Vec3{0, 200, 0}, 0.05f), 1.0f) << "no ground below";
      EXPECT_GT(world->sphereCast(pivot, c, 0.1f), 0.999f) << "the view of the vehicle is blocked";
      // Behind the vehicle once it drives on; one thrown back by a closed barrier turns faster
      // than the camera's spring follows, and that is meant.
      if (dot(vehicle().position() - start, heading * Vec3::forward()) > 0.5f) {
        EXPECT_LT(dot(c - vehicle().position(), vehicle().forward()), 0.0f) << "not behind";
      }
      EXPECT_GT(c.y, vehicle().position().y) << "not above";
    }
  }
}

// A scene-made wall across the road `ahead` metres along the vehicle's heading (negative: behind),
// wider and taller than the vehicle or the camera can get round.
SceneObject& wallAcross(Runtime& rt, Vec3 at, Quat facing, float ahead) {
  SceneObject* wall = rt.activeScene()->addRoot(std::make_unique<SceneObject>("Wall"));
  // From 2 m under the route (which runs at the vehicle's height over the ground) to 8 m above it.
  wall->setPosition(at + facing * Vec3::forward() * ahead + Vec3{0, 3, 0});
  wall->setRotation(facing);
  wall->add<RigidBody>()->kind = "static";
  wall->add<BoxShape>()->size = {30, 10, 1};
  for (const auto& c : wall->components()) c->awake();  // as a scene load does
  return *wall;
}

// A wall close behind the vehicle: the chase camera stops in front of it instead of going through.
TEST_F(RunHudTest, TheChaseCameraStaysOnTheNearSideOfAWall) {
  play(0);
  store().setInt("CameraMode", 1);
  const auto& pts = route();
  const Quat facing = Quat::axisAngle(Vec3::up(), routeYawAt(pts, 0));
  drive().teleport(pts[1] + Vec3{0, 1, 0}, facing);
  wallAcross(rt(), pts[1], facing, -3.5f);
  seconds(1);
  SceneObject& cam = *live<ChaseCamera>().cameraObject();
  const float behind = -dot(cam.position() - vehicle().position(), vehicle().forward());
  EXPECT_GT(behind, 0.5f);
  EXPECT_LT(behind, 3.0f - 0.3f) << "the camera went into or through the wall";
}

// Pushing against a wall under full throttle: the reset is offered after 5 s stuck, not before.
TEST_F(RunHudTest, AVehicleStuckUnderThrottleIsOfferedTheResetAfterFiveSeconds) {
  play(0);
  const auto& pts = route();
  const Quat facing = Quat::axisAngle(Vec3::up(), routeYawAt(pts, 1));
  drive().teleport(pts[1] + Vec3{0, 1, 0}, facing);
  wallAcross(rt(), pts[1], facing, 3.5f);
  throttle(true);
  // Counted from when it stands against the wall (it first rolls up to it).
  ASSERT_GE(secondsUntil([&] { return std::fabs(drive().forwardSpeed()) < 0.3f; }, 3), 0);
  seconds(4.5);
  FlipReset& reset = live<FlipReset>();
  EXPECT_FALSE(reset.offered());
  seconds(1.0);
  EXPECT_TRUE(reset.offered());
  throttle(false);
  // Letting go of the throttle does not take the offer away; the reset does.
  seconds(0.5);
  EXPECT_TRUE(reset.offered());
  reset.Reset();
  EXPECT_FALSE(reset.offered());
}

// Level 10's landing after its ramp, where a truck landing on its side at 447 m along the route
// was put back into the ditch before it and could not climb out: the reset puts each vehicle
// where full throttle gets it going along the route.
TEST_F(RunHudTest, AResetAfterLevelTensRampLeavesRoomToDriveOn) {
  for (int v = 0; v < 4; ++v) {
    SCOPED_TRACE("vehicle " + std::to_string(v + 1));
    play(9, v);
    const auto& pts = route();
    // The point 447 m along the route, and the vehicle on its side there.
    std::size_t k = 0;
    for (float along = 0; k + 1 < pts.size() && along < 447; ++k)
      along += std::hypot(pts[k + 1].x - pts[k].x, pts[k + 1].z - pts[k].z);
    const Quat facing = Quat::axisAngle(Vec3::up(), routeYawAt(pts, k));
    drive().teleport(pts[k] + Vec3{0, 1, 0}, facing * Quat::axisAngle(Vec3{0, 0, 1}, 90));
    seconds(0.5);
    live<FlipReset>().putBack();
    const float from = placeOnRoute(pts, vehicle().position()).along;
    throttle(true);
    seconds(4);
    throttle(false);
    EXPECT_GT(placeOnRoute(pts, vehicle().position()).along, from + 15)
        << "from " << from << " m along the route";
  }
}

// Left hung up on a bank, leaning and with wheels in the air, the vehicle is offered the Reset
// after the stuck time even with no throttle held (rocking as it may); standing still on its
// wheels it is not.
TEST_F(RunHudTest, AVehicleHungUpTiltedIsOfferedTheResetWithoutThrottle) {
  play(0);
  const auto& pts = route();
  const Quat facing = Quat::axisAngle(Vec3::up(), routeYawAt(pts, 1));
  drive().teleport(pts[1] + Vec3{0, 1, 0}, facing);
  seconds(2);
  FlipReset& reset = live<FlipReset>();
  const Vec3 rest = vehicle().position();
  EXPECT_FALSE(reset.offered()) << "standing still on its wheels is no reason";

  // A bank under its right wheels, which it is put down on leaning left.
  const float ground = drive().wheels.at(0)->position().y - drive().wheelRadius;
  SceneObject* bank = rt().activeScene()->addRoot(std::make_unique<SceneObject>("Bank"));
  Vec3 at = rest + facing * Vec3{0.4f, 0, 0};
  at.y = ground + 1.3f - 0.95f;
  bank->setPosition(at);
  bank->setRotation(facing);
  bank->add<RigidBody>()->kind = "static";
  bank->add<BoxShape>()->size = {0.5f, 1.9f, 8};
  for (const auto& c : bank->components()) c->awake();
  Quat lean = facing * Quat::axisAngle(Vec3::forward(), 30);
  if ((lean * Vec3::right()).y < 0) lean = facing * Quat::axisAngle(Vec3::forward(), -30);
  drive().teleport(rest + Vec3{0, 1.3f, 0}, lean);
  seconds(1.5);
  // Leaning about 25 degrees on the ridge, its left wheels down and its right ones in the air.
  EXPECT_LT(vehicle().up().y, 0.94f);
  EXPECT_GT(vehicle().up().y, 0.8f);
  EXPECT_FALSE(drive().wheelOnGround(1) && drive().wheelOnGround(3));
  seconds(3);
  EXPECT_FALSE(reset.offered());
  seconds(2.2);
  EXPECT_TRUE(reset.offered());
}

// The settings panel's control choice, from the level's pause: Tilt switches the devices'
// steering to the tilt (and hides the steering pedals), the next choices switch it back; the
// choice is the save's, and out of the level nothing steers by tilt.
TEST_F(RunHudTest, TheTiltSchemeSwitchesSteeringToTheTiltAndBack) {
  play(0);
  DriveSettings& settings = live<DriveSettings>();
  frames(1);
  EXPECT_FALSE(rt().input().steerByTilt());
  const std::vector<SceneObject*> steerPedals = live<RunHud>().SteerPedals;
  ASSERT_FALSE(steerPedals.empty());
  struct Step {
    int scheme;
    bool byTilt, steerPedals;
  };
  for (Step want : {Step{1, true, false}, Step{2, false, false}, Step{0, false, true}}) {
    settings.NextControl();
    frames(1);
    SCOPED_TRACE(want.scheme);
    EXPECT_EQ(store().getInt("ControlScheme"), want.scheme);
    EXPECT_EQ(rt().input().steerByTilt(), want.byTilt);
    EXPECT_EQ(steerPedals.front()->activeSelf(), want.steerPedals);
  }
  settings.NextControl();
  frames(1);
  ASSERT_TRUE(rt().input().steerByTilt());
  session().runtime().loadScene("MainMenuVorn1");
  frames(2);
  EXPECT_FALSE(rt().input().steerByTilt());
  EXPECT_EQ(store().getInt("ControlScheme"), 1) << "kept for the next level";
}

// The HUD's Tilt button does what the settings' Tilt does, and hides itself while tilt steers;
// choosing the pedals in the settings brings it back.
TEST_F(RunHudTest, TheHudTiltButtonSwitchesToTiltSteering) {
  play(0);
  frames(1);
  SceneObject& tilt = obj("Canvas/Hud/TiltButton");
  ASSERT_TRUE(tilt.activeInHierarchy());
  ASSERT_TRUE(tilt.getComponent<Button>()->click());
  frames(1);
  EXPECT_TRUE(rt().input().steerByTilt());
  EXPECT_EQ(store().getInt("ControlScheme"), 1);
  EXPECT_EQ(store().getInt("MobileControl"), 0);
  EXPECT_FALSE(tilt.activeSelf());
  EXPECT_FALSE(live<RunHud>().SteerPedals.front()->activeSelf());
  DriveSettings& settings = live<DriveSettings>();
  settings.NextControl();  // keyboard
  settings.NextControl();  // pedals
  frames(1);
  EXPECT_FALSE(rt().input().steerByTilt());
  EXPECT_TRUE(tilt.activeSelf());
}

// Choosing the follow camera again gives the level's camera back as it was: its own offset, its
// own view, its own turn speed.
TEST_F(RunHudTest, SwitchingBackToTheFollowCameraRestoresIt) {
  play(0);
  TouchRotation& follow = *vehicle().getComponentInChildren<TouchRotation>();
  const Quat view = follow.object().rotation();
  const float speed = follow.rotationSpeed;
  store().setInt("CameraMode", 1);
  throttle(true);
  seconds(1);
  EXPECT_FALSE(follow.enabled());
  EXPECT_GT(angleBetween(follow.object().rotation(), view), 1.0f);
  store().setInt("CameraMode", 0);
  seconds(1);
  throttle(false);
  EXPECT_TRUE(follow.enabled());
  EXPECT_LT(distance(follow.object().position(), vehicle().position() + follow.capturedOffset()),
            1e-3f);
  EXPECT_LT(angleBetween(follow.object().rotation(), view), 0.01f);
  EXPECT_EQ(follow.rotationSpeed, speed);
  // The stored look speed scales the follow camera's turn, and applies at once.
  store().setInt("CameraSensitivity", 50);
  frames(1);
  EXPECT_FLOAT_EQ(follow.rotationSpeed, speed * 0.5f);
}

// The graphics quality's draw distance: the vehicle's camera sees less far at a lower quality, at
// once, and back to the scene's own distance at high.
TEST_F(RunHudTest, GraphicsQualitySetsHowFarTheDrivingCameraSees) {
  play(0);
  Camera& cam = *vehicle().getComponentInChildren<Camera>();
  const float scene = cam.farPlane;
  for (auto [quality, share] : {std::pair{1, 0.5f}, {2, 0.25f}, {7, 1.0f}, {0, 1.0f}}) {
    store().setInt("GraphicsQuality", quality);
    frames(1);
    EXPECT_FLOAT_EQ(cam.farPlane, scene * share) << "quality " << quality;
  }
}

}  // namespace
}  // namespace vorn::testing
