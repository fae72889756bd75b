// The ground's surfaces under the vehicle's wheels: grip, rolling resistance and wading drag from
// a painted surface map over a terrain.
#include <gtest/gtest.h>

#include "engine/physics/terrain_surfaces.h"
#include "physics_harness.h"

namespace vorn::test {
namespace {

// Full throttle for 8 s from rest along +Z on one stripe of the fixture (dirt for x < -150, mud
// to 150, water beyond).
float speedAfterFullThrottle(float x) {
  PhysicsHarness h("physics_surfaces.json");
  Truck t = Truck::in(h);
  t.vehicle->teleport({x, 1.0f, -250}, Quat{});
  h.setControls(1, 0, 0);
  h.run(8);
  return t.vehicle->speed();
}

TEST(SurfaceTest, MudAndWaterHoldTheVehicleBackAgainstDirt) {
  const float dirt = speedAfterFullThrottle(-250);
  const float mud = speedAfterFullThrottle(0);
  const float water = speedAfterFullThrottle(250);
  EXPECT_GT(dirt, 19) << "dirt barely slows a truck";
  EXPECT_LT(mud, 0.6f * dirt);
  EXPECT_LT(water, dirt - 3);
  EXPECT_GT(mud, 2) << "the first truck still crawls through mud";
}

TEST(SurfaceTest, TheMapIsReadByNearestColourAndOnlyOverTheTerrain) {
  PhysicsHarness h("physics_surfaces.json");
  auto& s = *h.find("Terrain").getComponent<TerrainSurfaces>();
  struct Case {
    float x, z;
    int surface;
  };
  // One pixel per terrain sample: the three pixels sit at x = -300, 0 and 300, so each rules
  // out to half way to the next.
  for (Case c : {Case{-250, 0, 0}, Case{-160, 290, 0}, Case{0, -290, 1}, Case{140, 0, 1},
                 Case{160, 0, 2}, Case{299, 299, 2}, Case{301, 0, -1}, Case{0, -301, -1}}) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z));
    EXPECT_EQ(s.surfaceAt({c.x, 0, c.z}), c.surface);
  }
  EXPECT_FLOAT_EQ(s.rollingOf(1), 0.35f);
  EXPECT_FLOAT_EQ(s.gripOf(7), 1) << "a surface without an entry keeps the tyres' grip";
}

}  // namespace
}  // namespace vorn::test
