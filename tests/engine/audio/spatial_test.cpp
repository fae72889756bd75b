// Distance fade and pan of a sound in the world, seen from a camera at the origin facing +Z
// with its right along +X.
#include "engine/audio/spatial.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(Spatial, FadesWithDistanceAndPansToTheSide) {
  const Vec3 at{0, 0, 0}, right{1, 0, 0};
  struct Case {
    Vec3 source;
    float gain, left, right;
  } cases[] = {
      {{0, 0, 0}, 1, 1, 1},       // at the camera: full and centred
      {{0, 0, 5}, 1, 1, 1},       // ahead within the near distance
      {{0, 0, 20}, 0.5f, 1, 1},   // twice the near distance: half
      {{20, 0, 0}, 0.5f, 0, 1},   // to the right: right only
      {{-20, 0, 0}, 0.5f, 1, 0},  // to the left
      {{0, 0, 100}, 0, 1, 1},     // at the far distance: silent
      {{0, 0, 500}, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SpatialGain g = spatialize(at, right, c.source, 10, 100);
    EXPECT_NEAR(g.gain, c.gain, 1e-3) << c.source.x << " " << c.source.z;
    EXPECT_NEAR(g.left, c.left, 1e-3) << c.source.x << " " << c.source.z;
    EXPECT_NEAR(g.right, c.right, 1e-3) << c.source.x << " " << c.source.z;
  }
  // Near the far end the gain falls steadily to zero rather than cutting off.
  float last = 1;
  for (float z = 70; z <= 100; z += 2) {
    float g = spatialize(at, right, {0, 0, z}, 10, 100).gain;
    EXPECT_LE(g, last);
    last = g;
  }
}

}  // namespace
}  // namespace vorn
