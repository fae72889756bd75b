// The levels of the real gameplay scene as a player meets them: the vehicle starts on the
// ground, every pickup can be reached and taken, no scenery stands on the way, and the route can
// be driven from the start to the finish with the first vehicle at full throttle and steering,
// and the gas alone never reaches the finish.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/game_table.h"
#include "engine/physics/box_trigger.h"
#include "engine/physics/vehicle.h"
#include "engine/scene/scene.h"
#include "gameplay/level_route.h"
#include "gameplay_fixture.h"
#include "support/route_driver.h"

namespace vorn::testing {
namespace {

class TerrainLevelTest : public GameplayTest, public ::testing::WithParamInterface<int> {
 protected:
  SceneObject& vehicle() { return *game().Players.at(0); }
  Vehicle& car() { return *vehicle().getComponent<Vehicle>(); }
  SceneObject& level() { return *game().Levels.at(static_cast<size_t>(GetParam())); }
  const LevelRoute& route() {
    const LevelRoute* r = level().getComponent<LevelRoute>();
    if (!r) throw std::runtime_error("the level carries no LevelRoute");
    return *r;
  }
  std::vector<SceneObject*> children(const std::function<bool(SceneObject&)>& pick) {
    std::vector<SceneObject*> out;
    for (auto& c : level().children())
      if (pick(*c)) out.push_back(c.get());
    return out;
  }
  float distanceToRoute(Vec3 p) {
    const auto& pts = route().Points;
    float best = 1e30f;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
      best = std::min(best, RouteDriver::flatDistanceToSegment(p, pts[i], pts[i + 1]));
    return best;
  }
  bool onAllWheels() {
    for (int i = 0; i < 4; ++i)
      if (!car().wheelOnGround(i)) return false;
    return true;
  }
  bool failed() { return game().Panels.at(2)->activeSelf(); }
};

TEST_P(TerrainLevelTest, StartsOnTheGroundWithTheRouteFromStartToFinish) {
  play(GetParam());
  const LevelRoute& r = route();
  ASSERT_GE(r.Points.size(), 2u);
  EXPECT_EQ(r.Speeds.size(), r.Points.size());
  SceneObject& start = *game().Player_Positions.at(static_cast<size_t>(GetParam()));
  SceneObject& finish = *children([](SceneObject& o) { return o.compareTag("Finish"); }).at(0);
  EXPECT_LT(distance(r.Points.front(), start.position()), 0.5f);
  EXPECT_LT(RouteDriver::flat(r.Points.back() - finish.position()), 0.5f);
  seconds(1.5);
  EXPECT_TRUE(onAllWheels());
  EXPECT_LT(car().speed(), 0.3f);
  // Settled onto its suspension, not dropped from a height or sunk into the ground.
  EXPECT_NEAR(vehicle().position().y, start.position().y, 0.6f);
  EXPECT_LT(RouteDriver::flat(vehicle().position() - start.position()), 0.3f);
}

// Dropped onto each coin and coin box, the vehicle takes it and stands on its wheels there: none
// is buried, floating out of reach or over a drop.
TEST_P(TerrainLevelTest, EveryPickupCanBeReachedAndTaken) {
  play(GetParam());
  auto pickups =
      children([](SceneObject& o) { return o.compareTag("coin") || o.compareTag("coinbox"); });
  ASSERT_FALSE(pickups.empty());
  for (SceneObject* p : pickups) {
    SCOPED_TRACE(p->name());
    // A coin hung over a jump is taken in the air, so it is checked from below for reach.
    EXPECT_LT(distanceToRoute(p->position()), 15.0f);
    car().teleport(p->position(), p->rotation());
    frames(4);
    EXPECT_FALSE(p->activeSelf());
    seconds(2);
    EXPECT_FALSE(failed());
    EXPECT_TRUE(onAllWheels());
  }
}

TEST_P(TerrainLevelTest, NoSceneryStandsOnTheRoute) {
  play(GetParam());
  auto scenery = children([](SceneObject& o) { return o.name().rfind("Scenery", 0) == 0; });
  // Hundreds of trees, bushes and stones make the land; none within reach of the driven line.
  EXPECT_GE(scenery.size(), 200u);
  std::printf("level %d: %zu scenery objects\n", GetParam() + 1, scenery.size());
  for (SceneObject* s : scenery) EXPECT_GT(distanceToRoute(s->position()), 5.0f) << s->name();
}

// Full throttle and steering after the route: the finish is reached, and the time it takes is
// printed for the level table.
TEST_P(TerrainLevelTest, TheRouteCanBeDrivenToTheFinish) {
  play(GetParam());
  RouteDriver driver(route());
  const double limit = 330;
  double at = secondsUntil(
      [&] {
        rt().input().setVehicle(driver.step(vehicle(), car(), GameSession::kFrame));
        return store().getInt("LevelCash") == 500 || failed();
      },
      limit);
  EXPECT_FALSE(failed()) << "fell at segment " << driver.segment() << " near "
                         << vehicle().position().x << ", " << vehicle().position().z;
  ASSERT_GT(at, 0) << "stuck at segment " << driver.segment() << " of " << route().Points.size()
                   << " near " << vehicle().position().x << ", " << vehicle().position().z;
  std::printf("level %d: route %.0f m driven to the finish in %.1f s\n", GetParam() + 1,
              route().length(), at);
}

// Gas alone, never steering: the vehicle runs off the road at a bend onto the rough ground, and
// the finish lies well to the side of the start's line, so holding the gas never wins a level.
TEST_P(TerrainLevelTest, TheGasAloneNeverWins) {
  play(GetParam());
  double at = secondsUntil(
      [&] {
        VehicleControls c;
        c.throttle = 1;
        rt().input().setVehicle(c);
        return store().getInt("LevelCash") == 500;
      },
      150);
  EXPECT_LT(at, 0) << "the gas alone reached the finish";
  std::printf("level %d: the gas alone ends near %.0f, %.0f (%s)\n", GetParam() + 1,
              vehicle().position().x, vehicle().position().z, failed() ? "fell" : "stopped");
}

INSTANTIATE_TEST_SUITE_P(Levels, TerrainLevelTest,
                         ::testing::Range(0, GamePlay_Vorn_Kx::kLevelCount),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

}  // namespace
}  // namespace vorn::testing

namespace vorn::testing {
namespace {

class BridgeRamTest : public GameplayTest {};

// Every vehicle rammed into a bridge's barrier at full throttle from the run-up before it: the boom
// lifts, and the vehicle goes on over the bridge instead of being thrown off it into the gorge.
TEST_F(BridgeRamTest, RammingTheBarrierAtSpeedKeepsEveryVehicleOnTheBridge) {
  int bridges = 0;
  for (int l = 0; l < GamePlay_Vorn_Kx::kLevelCount; ++l) {
    for (int v = 0; v < static_cast<int>(game::kVehicleCount); ++v) {
      play(l, v);
      SceneObject* run = game().Levels.at(static_cast<size_t>(l))->find("Approach0");
      if (!run) break;  // no bridge here
      SCOPED_TRACE("level " + std::to_string(l + 1) + ", vehicle " + std::to_string(v + 1));
      ++bridges;
      SceneObject& body = *game().Players.at(static_cast<size_t>(v));
      Vehicle& car = *body.getComponent<Vehicle>();
      car.teleport(run->position(), run->rotation());
      // Beyond the far end of the bridge, straight on from the run-up.
      const Vec3 ahead = run->rotation() * Vec3{0, 0, 1};
      const Vec3 beyond = run->position() + ahead * 70;
      double crossed = secondsUntil(
          [&] {
            Vec3 d = beyond - body.position();
            Vec3 fwd = body.rotation() * Vec3{0, 0, 1};
            float angle = std::atan2(fwd.z * d.x - fwd.x * d.z, fwd.x * d.x + fwd.z * d.z);
            VehicleControls c;
            c.throttle = 1;
            c.steer = std::clamp(angle / kDegToRad / 20.0f, -1.0f, 1.0f);
            rt().input().setVehicle(c);
            return game().Panels.at(2)->activeSelf() ||
                   dot(body.position() - run->position(), ahead) > 55;
          },
          12);
      EXPECT_FALSE(game().Panels.at(2)->activeSelf()) << "thrown off into the gorge";
      EXPECT_GT(crossed, 0) << "stopped near " << body.position().x << ", " << body.position().z;
    }
  }
  EXPECT_GE(bridges, 3 * static_cast<int>(game::kVehicleCount));
}

}  // namespace
}  // namespace vorn::testing
