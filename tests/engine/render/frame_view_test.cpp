#include "engine/render/frame_view.h"

#include <gtest/gtest.h>

namespace vorn::render {
namespace {

// A camera at the origin looking along +Z, 60 degrees high, 16:9, 0.3 to 100 m.
FrameView lookingAlongZ() {
  FrameView v;
  v.look({0, 0, 0}, Quat{}, 60, 16.0f / 9, 0.3f, 100);
  return v;
}

TEST(FrameView, SeesWhatIsInsideTheFrustumOrReachesIntoIt) {
  FrameView v = lookingAlongZ();
  struct Case {
    Vec3 centre;
    float radius;
    bool seen;
  } cases[] = {
      {{0, 0, 10}, 0.5f, true},      // straight ahead
      {{0, 0, -10}, 0.5f, false},    // behind
      {{0, 0, -1}, 1.5f, true},      // behind, but reaching past the near plane
      {{0, 0, 120}, 5, false},       // past the far plane
      {{0, 0, 103}, 5, true},        // straddling it
      {{30, 0, 10}, 1, false},       // far off to the right
      {{0, 20, 10}, 1, false},       // far above
      {{11.2f, 0, 10}, 1.5f, true},  // just outside the right edge, its sphere reaching in
  };
  for (const Case& c : cases)
    EXPECT_EQ(v.sees(c.centre, c.radius), c.seen)
        << "sphere at " << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << " r "
        << c.radius;
}

TEST(FrameView, TheSunBoxHoldsTheNearViewAndWhatStandsTowardTheSun) {
  Vec3 down = normalize(Vec3{0.35f, -1.0f, 0.45f});
  SunBox box = fitSunBox({3.3f, 2, 0.7f}, {0, 0, 1}, 60, 16.0f / 9, down, 60, 80, 1024);
  EXPECT_TRUE(box.reaches({0, 0, 20}, 1));      // the ground in view
  EXPECT_TRUE(box.reaches({0, 0, -5}, 1));      // just behind the camera: shadows fall forward
  EXPECT_TRUE(box.reaches({-20, 60, 0}, 1));    // high up toward the sun, casting into the view
  EXPECT_FALSE(box.reaches({0, 0, 400}, 5));    // far down the view, past the shadow distance
  EXPECT_FALSE(box.reaches({0, -300, 30}, 5));  // deep below: nothing it could shade

  // Across the light the box moves in whole texels: a camera moved by a fraction of one keeps
  // the box where it was, so shadow edges do not crawl.
  SunBox nudged = fitSunBox({3.301f, 2, 0.7f}, {0, 0, 1}, 60, 16.0f / 9, down, 60, 80, 1024);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 4; ++col)
      EXPECT_FLOAT_EQ(nudged.matrix.at(row, col), box.matrix.at(row, col)) << row << ", " << col;
}

TEST(FrameView, TheLiveCastersSphereHoldsEveryOneAdded) {
  FrameView v;
  const struct {
    Vec3 centre;
    float radius;
  } casters[] = {{{0, 0, 0}, 1}, {{10, 0, 0}, 2}, {{4, 0, 0}, 0.5f}, {{5, 0, 30}, 3}};
  for (const auto& c : casters) {
    v.addLiveCaster(c.centre, c.radius);
    for (const auto& in : casters) {
      if (&in > &c) break;
      EXPECT_LE(length(in.centre - v.liveCentre) + in.radius, v.liveRadius + 1e-4f);
    }
  }
  // Not much more than it needs: the two far apart set its size.
  EXPECT_LT(v.liveRadius, 0.5f * (length(Vec3{5, 0, 30}) + 1 + 3) + 6);
}

TEST(FrameView, DrawsSortIntoRunsOfOneStateInCreationOrder) {
  GpuMesh box, ball;
  box.vao = 1;
  ball.vao = 2;
  MeshChunk ground;
  auto item = [](const GpuMesh& m, unsigned texture, float tag, const MeshChunk* chunk = nullptr) {
    DrawItem d;
    d.mesh = &m;
    d.sub = {0, 36};
    d.texture = texture;
    d.chunk = chunk;
    d.instance.color[0] = tag;  // which draw it was, to check the order among equals
    return d;
  };
  std::vector<DrawItem> draws = {item(ball, 7, 0), item(box, 7, 1), item(ball, 7, 2),
                                 item(box, 5, 3),  item(box, 7, 4), item(box, 5, 5, &ground)};
  sortByState(draws);
  std::vector<float> order;
  for (const DrawItem& d : draws) order.push_back(d.instance.color[0]);
  EXPECT_EQ(order, (std::vector<float>{3, 1, 4, 0, 2, 5}));
  // Runs: [3] [1 4] [0 2] [5]: a baked ground never joins a plain run.
  std::vector<size_t> runs;
  for (size_t i = 0; i < draws.size(); i += runs.back())
    runs.push_back(runFrom(draws, i, sameState));
  EXPECT_EQ(runs, (std::vector<size_t>{1, 2, 2, 1}));
  // The shadow map's runs care for geometry only: the box under two textures is one run there.
  EXPECT_TRUE(sameGeometry(draws[0], draws[1]));
  EXPECT_FALSE(sameGeometry(draws[2], draws[3]));
}

TEST(FrameView, TheDepthMapDrawsWhatReachesItsBoxAndOfTheStaticOnlyWhatStandsNearTheLive) {
  FrameView v = lookingAlongZ();
  v.shadows = true;
  v.addLiveCaster({0, 0, 10}, 2);
  // A box 40 m around the truck, reaching far toward a low sun: a static tree 30 m off toward the
  // sun reaches it, but its shadow on the ground is baked.
  v.sun = fitSunToSphere(v.liveCentre, 20, normalize(Vec3{1, -0.3f, 0}), 80, 1024);
  GpuMesh tree, truck;
  MeshChunk ground;
  auto item = [](const GpuMesh& m, Vec3 at, bool isStatic, float tag,
                 const MeshChunk* chunk = nullptr) {
    DrawItem d;
    d.mesh = &m;
    d.sub = {0, 36};
    d.centre = at;
    d.radius = 2;
    d.isStatic = isStatic;
    d.chunk = chunk;
    d.instance.color[0] = tag;
    return d;
  };
  v.opaque = {item(tree, {-30, 0, 10}, true, 0), item(truck, {0, 0, 10}, false, 1),
              item(tree, {4, 0, 14}, true, 2), item(tree, {0, 0, 300}, false, 3),
              item(truck, {0, 0, 8}, true, 4, &ground)};
  v.casters = {item(tree, {-6, 0, 6}, true, 5), item(truck, {-35, 0, 10}, false, 6)};
  v.gatherDepth(10);
  std::vector<float> drawn;
  for (const DrawItem& d : v.depth) drawn.push_back(d.instance.color[0]);
  // Not the far static tree, not what is outside the box, never the baked ground; by mesh.
  std::vector<float> expected =
      &tree < &truck ? std::vector<float>{2, 5, 1, 6} : std::vector<float>{1, 6, 2, 5};
  EXPECT_EQ(drawn, expected);
  v.shadows = false;
  v.gatherDepth(10);
  EXPECT_TRUE(v.depth.empty());
}

}  // namespace
}  // namespace vorn::render
