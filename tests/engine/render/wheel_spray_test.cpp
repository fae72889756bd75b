// Spray from the wheels by the ground under them: a real truck on the surface-striped terrain
// (dirt, mud, water), its wheels told each stripe's name, and emitters that throw only on theirs,
// without a heap allocation a frame once they are going.
#include <gtest/gtest.h>

#include "engine/physics/terrain_surfaces.h"
#include "engine/render/particles.h"
#include "support/alloc_count.h"
#include "tests/engine/physics/physics_harness.h"

namespace vorn::test {
namespace {

TEST(WheelSpray, EachGroundThrowsItsOwnSprayFromTheWheelOnIt) {
  const struct {
    float x;
    Surface ground;
    bool dust, mud, splash;
  } stripes[] = {{-250, Surface::Dirt, true, false, false},
                 {0, Surface::Mud, false, true, false},
                 {250, Surface::Water, false, false, true}};
  for (const auto& c : stripes) {
    SCOPED_TRACE(surfaceName(c.ground));
    PhysicsHarness h("physics_surfaces.json");
    h.find("Terrain").getComponent<TerrainSurfaces>()->names = {"dirt", "mud", "water"};
    Truck t = Truck::in(h);
    t.vehicle->teleport({c.x, 1.0f, -250}, Quat{});
    SceneObject fx("Effects");
    auto spray = [&](std::vector<std::string> on) {
      ParticleEmitter* e =
          fx.addChild(std::make_unique<SceneObject>(on[0]))->add<ParticleEmitter>();
      e->follow = t.object;
      e->rate = 60;
      e->burst = 0;
      e->lifetime = 0.5f;
      e->maxParticles = 100;
      e->wheel = 2;  // rear left
      e->surfaces = std::move(on);
      return e;
    };
    ParticleEmitter* dust = spray({"dirt", "gravel"});
    ParticleEmitter* mud = spray({"mud"});
    ParticleEmitter* splash = spray({"water"});
    h.setControls(1, 0, 0);
    auto frame = [&] {
      for (ParticleEmitter* e : {dust, mud, splash}) e->step(static_cast<float>(h.kFrame));
    };
    h.run(1, frame);
    VehicleFeed feed;
    ASSERT_TRUE(t.vehicle->vehicleFeed(feed));
    ASSERT_EQ(feed.wheels.size(), 4u);
    for (const WheelFeed& w : feed.wheels) {
      EXPECT_TRUE(w.onGround);
      EXPECT_EQ(w.surface, c.ground) << "the wheel knows the stripe it rolls on";
    }
    EXPECT_EQ(!dust->particles().empty(), c.dust);
    EXPECT_EQ(!mud->particles().empty(), c.mud);
    EXPECT_EQ(!splash->particles().empty(), c.splash);
    uint64_t before = vorn::testing::allocationCount(), during = 0;
    h.run(0.5, [&] {
      uint64_t at = vorn::testing::allocationCount();
      frame();
      during += vorn::testing::allocationCount() - at;
    });
    EXPECT_EQ(during, 0u) << "of " << vorn::testing::allocationCount() - before << " in all";
  }
}

TEST(WheelSpray, AnyWheelCountsForMinusOneAndGroundWithoutNamesIsDirt) {
  PhysicsHarness h("physics_surfaces.json");
  Truck t = Truck::in(h);
  t.vehicle->teleport({0, 1.0f, -250}, Quat{});  // mud, but the terrain names none
  SceneObject fx("Effects");
  ParticleEmitter* dust = fx.add<ParticleEmitter>();
  dust->follow = t.object;
  dust->rate = 60;
  dust->burst = 0;
  dust->surfaces = {"dirt"};
  h.run(0.5, [&] { dust->step(static_cast<float>(h.kFrame)); });
  EXPECT_FALSE(dust->particles().empty());
  t.vehicle->teleport({0, 40.0f, -250}, Quat{});  // in the air: no wheel on any ground
  h.run(1.5, [&] { dust->step(static_cast<float>(h.kFrame)); });
  EXPECT_TRUE(dust->particles().empty()) << "nothing thrown from wheels off the ground";
}

}  // namespace
}  // namespace vorn::test
