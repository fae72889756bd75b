// How the window batches the world: copies of one mesh with one texture are one draw however many
// there are and whatever their colours, each copy where its object is; objects out of view are
// not drawn (but still cast their shadows into the view); a mesh edited after its first draw is
// drawn anew once it says so (Mesh::changed), and a new mesh at a freed one's address is never
// drawn with the old one's buffers. The sun casts shadows where it shines; VORN_GRAPHICS=low turns
// shadows and particles down, and so does the player's graphics setting while the window runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/scene/components/camera.h"
#include "engine/scene/components/renderer.h"
#include "tests/engine/render/window_fixture.h"

namespace vorn::test {
namespace {

class WindowBatchTest : public WindowTest {
 protected:
  Scene& scene() { return *rt_->activeScene(); }
  void camera() {
    // Looking straight down from 20 m: 31.2 pixels a metre, +X right, +Z up the picture.
    auto o = std::make_unique<SceneObject>("Camera");
    o->setLocalPosition({0, 20, 0});
    o->setRotation(Quat::axisAngle(Vec3::right(), 90));
    Camera* c = o->add<Camera>();
    c->clearColor = {0, 0, 0, 1};
    c->fogDensity = 0;
    scene().addRoot(std::move(o));
  }
  SceneObject& box(const std::string& name, Vec3 at, Mesh* mesh, Color color) {
    auto o = std::make_unique<SceneObject>(name);
    o->setLocalPosition(at);
    Renderer* r = o->add<Renderer>();
    r->mesh = mesh;
    r->color = color;
    return *scene().addRoot(std::move(o));
  }
  static int px(float metres) { return static_cast<int>(640 + metres * 31.2f); }
  static int py(float metres) { return static_cast<int>(360 - metres * 31.2f); }
};

TEST_F(WindowBatchTest, CopiesOfOneMeshAreOneDrawEachInItsPlaceAndOutOfViewIsNotDrawn) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  camera();
  Mesh* cube = scene().assets().addMesh(Mesh{"Cube", "box", {2, 2, 2}, {}});
  Mesh* slab = scene().assets().addMesh(Mesh{"Slab", "box", {3, 0.5f, 1}, {}});
  const struct {
    Vec3 at;
    Color color;
    Rgb seen;
  } cubes[] = {{{-6, 0, 0}, {1, 0, 0, 1}, {255, 0, 0}},
               {{0, 0, 3}, {0, 1, 0, 1}, {0, 255, 0}},
               {{6, 0, -3}, {0, 0, 1, 1}, {0, 0, 255}}};
  for (const auto& c : cubes) box("Cube", c.at, cube, c.color);
  box("Slab", {0, 0, -7}, slab, {1, 1, 0, 1});
  box("Behind", {0, 40, 0}, cube, {1, 1, 1, 1});  // above the camera
  box("Aside", {200, 0, 0}, slab, {1, 1, 1, 1});  // far off to the right
  frames(1);
  Picture p = shot("batch.png");
  ASSERT_TRUE(p.ok());
  for (const auto& c : cubes) {
    Rgb at = p.at(px(c.at.x), py(c.at.z));
    // Lit from above and a little aside: the top face keeps most of its colour.
    EXPECT_TRUE((c.seen.r > 0) == (at.r > 90) && (c.seen.g > 0) == (at.g > 90) &&
                (c.seen.b > 0) == (at.b > 90))
        << "cube at " << c.at.x << ", " << c.at.z << " shows " << at;
  }
  Rgb slabSeen = p.at(px(0), py(-7));
  EXPECT_TRUE(slabSeen.r > 90 && slabSeen.g > 90 && slabSeen.b < 60) << slabSeen;
  render::FrameStats s = window_->lastFrameStats();
  // The sky; the sun's depth map: one draw of the four cubes (the three in view and the one
  // above the camera, which shades the view) and one of the slab; the picture: one draw of the
  // three cubes and one of the slab. Nothing of the slab far aside.
  EXPECT_EQ(s.drawCalls, 1 + 2 + 2);
  EXPECT_EQ(s.triangles, 1 + (4 * 12 + 12) + (3 * 12 + 12));
  window_->renderSettings().shadows = false;
  frames(1);
  EXPECT_EQ(window_->lastFrameStats().drawCalls, 3);
}

TEST_F(WindowBatchTest, AnEditedMeshIsDrawnAnewOnceChangedAndAReusedAddressIsNotStale) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  camera();
  Mesh* m = scene().assets().addMesh(Mesh{"Block", "box", {1, 1, 1}, {}});
  box("Block", {0, 0, 0}, m, {1, 1, 1, 1});
  frames(1);
  const int edge = px(2.5f);  // inside a 6 m block, outside a 1 m one
  EXPECT_LT(shot("edit_0.png").at(edge, py(0)).r, 60);
  m->size = {6, 1, 6};
  frames(1);
  EXPECT_LT(shot("edit_1.png").at(edge, py(0)).r, 60) << "an unannounced edit is not looked for";
  m->changed();
  frames(1);
  EXPECT_GT(shot("edit_2.png").at(edge, py(0)).r, 90) << "drawn anew once changed";
  // A fresh mesh built in the very same storage is a new asset to the renderer.
  *m = Mesh{"Block", "box", {1, 1, 1}, {}};
  m->changed();
  frames(1);
  EXPECT_LT(shot("edit_3.png").at(edge, py(0)).r, 60);
}

TEST_F(WindowBatchTest, ABoxOverThePlaneShadowsTheSideAwayFromTheSun) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  camera();
  auto sun = std::make_unique<SceneObject>("Sun");
  sun->setRotation(Quat::axisAngle(Vec3::up(), 90) * Quat::axisAngle(Vec3::right(), 45));
  Vec3 along = sun->forward();
  sun->add<Light>();
  scene().addRoot(std::move(sun));
  ASSERT_GT(std::fabs(along.x), 0.6f) << "the sun shines sideways and down";
  ASSERT_LT(along.y, -0.6f);
  box("Ground", {0, -0.05f, 0}, scene().assets().addMesh(Mesh{"Ground", "box", {24, 0.1f, 16}, {}}),
      {0.8f, 0.8f, 0.8f, 1});
  box("Block", {0, 3, 0}, scene().assets().addMesh(Mesh{"Block", "box", {2, 2, 2}, {}}),
      {0.8f, 0.2f, 0.2f, 1});
  frames(1);
  Picture p = shot("shadow.png");
  ASSERT_TRUE(p.ok());
  // The block's centre is 3 m up: its shadow falls about 3 m downwind, on the ground.
  float away = along.x > 0 ? 3 : -3;
  Rgb shade = p.at(px(away), py(0)), light = p.at(px(-away), py(0));
  EXPECT_LT(shade.g + 40, light.g) << "shadowed " << shade << ", lit " << light;
  EXPECT_GT(light.g, 150) << light;
  window_->renderSettings().shadows = false;
  frames(1);
  Rgb off = shot("shadow_off.png").at(px(away), py(0));
  EXPECT_NEAR(off.g, light.g, 8) << "with shadows off both sides are lit alike";
}

// A tall pillar just out of the picture on the sun's side: its shadow still lies across the
// ground in view.
TEST_F(WindowBatchTest, APillarOutOfViewStillCastsItsShadowIntoIt) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  camera();
  auto sun = std::make_unique<SceneObject>("Sun");
  sun->setRotation(Quat::axisAngle(Vec3::up(), 90) * Quat::axisAngle(Vec3::right(), 45));
  const float side = sun->forward().x > 0 ? 1.0f : -1.0f;  // the way the shadows fall
  sun->add<Light>();
  scene().addRoot(std::move(sun));
  box("Ground", {0, -0.05f, 0}, scene().assets().addMesh(Mesh{"Ground", "box", {80, 0.1f, 30}, {}}),
      {0.8f, 0.8f, 0.8f, 1});
  // 26 m aside, 12 m tall: out of the picture (which shows 20.5 m either side on the ground);
  // its shadow reaches 12 m back toward the middle.
  box("Pillar", {-26 * side, 6, 0}, scene().assets().addMesh(Mesh{"Pillar", "box", {2, 12, 2}, {}}),
      {0.8f, 0.2f, 0.2f, 1});
  frames(1);
  Picture p = shot("shadow_from_aside.png");
  ASSERT_TRUE(p.ok());
  Rgb shade = p.at(px(-17 * side), py(0)), light = p.at(px(17 * side), py(0));
  EXPECT_LT(shade.g + 40, light.g) << "shadowed " << shade << ", lit " << light;
  EXPECT_GT(light.g, 150) << light;
  const Rgb edge = p.at(px(-20 * side), py(0));
  EXPECT_LT(edge.r, edge.g + 20) << "the red pillar is not in view: " << edge;
}

TEST_F(WindowBatchTest, LowGraphicsFromTheEnvironmentTurnsShadowsAndParticlesDown) {
  setenv("VORN_GRAPHICS", "low", 1);
  open("scenes/fixtures/render_empty.json");
  unsetenv("VORN_GRAPHICS");
  if (IsSkipped() || HasFatalFailure()) return;
  EXPECT_FALSE(window_->renderSettings().shadows);
  EXPECT_LT(window_->renderSettings().particles, 0.5f);
}

TEST_F(WindowBatchTest, TheGraphicsSettingReachesShadowsAndParticlesWhileTheWindowRuns) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  camera();
  box("Ground", {0, -0.05f, 0}, scene().assets().addMesh(Mesh{"Ground", "box", {24, 0.1f, 16}, {}}),
      {0.8f, 0.8f, 0.8f, 1});
  box("Block", {0, 3, 0}, scene().assets().addMesh(Mesh{"Block", "box", {2, 2, 2}, {}}),
      {0.8f, 0.2f, 0.2f, 1});
  int chosen = 0;
  window_->setGraphicsQuality([&chosen] { return chosen; });
  const struct {
    int quality;
    bool shadows;
    float particles;
    int drawCalls;  // the sky, then the ground and the block per pass
  } cases[] = {{2, false, 0.25f, 3},
               {1, true, 0.5f, 5},
               {0, true, 1, 5},
               {2, false, 0.25f, 3},
               {7, true, 1, 5}};
  for (const auto& c : cases) {
    chosen = c.quality;
    frames(1);
    const render::RenderSettings& s = window_->renderSettings();
    EXPECT_EQ(s.shadows, c.shadows) << "quality " << c.quality;
    EXPECT_FLOAT_EQ(s.particles, c.particles) << "quality " << c.quality;
    EXPECT_EQ(window_->lastFrameStats().drawCalls, c.drawCalls) << "quality " << c.quality;
  }
  chosen = 1;
  frames(1);
  EXPECT_LT(window_->renderSettings().shadowMapSize, render::RenderSettings{}.shadowMapSize);
}

TEST_F(WindowBatchTest, LowGraphicsFromTheEnvironmentOutranksAHigherSetting) {
  setenv("VORN_GRAPHICS", "low", 1);
  open("scenes/fixtures/render_empty.json");
  unsetenv("VORN_GRAPHICS");
  if (IsSkipped() || HasFatalFailure()) return;
  window_->setGraphicsQuality([] { return 0; });
  frames(1);
  EXPECT_FALSE(window_->renderSettings().shadows);
  EXPECT_LT(window_->renderSettings().particles, 0.5f);
}

}  // namespace
}  // namespace vorn::test
