// Pictures on surfaces: a textured quad shows its image's texels the right way up, a picture that
// cannot be read is one warning and the texture's own colour, an edited texture is made again
// once it says so, and a ground blended from surfaces by a surface map shows each surface where
// the map puts it, blending between them, with the shadows of static scenery baked in; the slow
// machines' cheap shading looks like the full one, and their smallest static scenery is left out.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/components/camera.h"
#include "engine/scene/components/renderer.h"
#include "support/temp_dir.h"
#include "tests/engine/render/window_fixture.h"

namespace vorn::test {
namespace {

class WindowTextureTest : public WindowTest {
 protected:
  Scene& scene() { return *rt_->activeScene(); }
  // Unlit colours: a light of no colour and full ambient shows albedo as it is.
  void look(Vec3 at, Quat rotation) {
    auto o = std::make_unique<SceneObject>("Camera");
    o->setLocalPosition(at);
    o->setRotation(rotation);
    Camera* c = o->add<Camera>();
    c->clearColor = {0, 0, 0, 1};
    c->fogDensity = 0;
    scene().addRoot(std::move(o));
    auto sun = std::make_unique<SceneObject>("Sun");
    Light* l = sun->add<Light>();
    l->color = {0, 0, 0, 1};
    l->ambient = {1, 1, 1, 1};
    scene().addRoot(std::move(sun));
  }
  void drawn(Mesh mesh, Material material) {
    auto o = std::make_unique<SceneObject>("Thing");
    Renderer* r = o->add<Renderer>();
    r->mesh = scene().assets().addMesh(std::move(mesh));
    r->materials = {scene().assets().addMaterial(std::move(material))};
    scene().addRoot(std::move(o));
  }
  // Writes an RGB image, rows from the top, as a PNG in the test's directory.
  std::string png(const std::string& name, int w, int h, const std::vector<Rgb>& px) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 3;
        const Rgb& c = px[static_cast<size_t>(y * w + x)];
        p[0] = static_cast<Uint8>(c.r), p[1] = static_cast<Uint8>(c.g),
        p[2] = static_cast<Uint8>(c.b);
      }
    std::string file = (dir_.path() / name).string();
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
    return file;  // absolute: read as it is, whatever the asset directory
  }
  Texture* texture(const std::string& name, const std::string& file, Color color = {1, 1, 1, 1}) {
    Texture t;
    t.name = name;
    t.file = file;
    t.color = color;
    return scene().assets().addTexture(t);
  }
  testing::TempDir dir_;
};

TEST_F(WindowTextureTest, AQuadShowsItsImageTheRightWayUp) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  look({0, 0, -5}, Quat{});
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
  Material m;
  m.name = "Picture";
  // 8x8 pixels in quadrants of red, green (top row), blue, white (bottom row).
  std::vector<Rgb> px;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      px.push_back(y < 4 ? (x < 4 ? red : green) : (x < 4 ? blue : white));
  m.mainTexture = texture("Picture", png("quad.png", 8, 8, px));
  drawn(Mesh{"Quad", "quad", {4, 4, 1}, {}}, m);
  frames(1);
  Picture p = shot("textured_quad.png");
  ASSERT_TRUE(p.ok());
  // The quad spans 4 m at 5 m: 250 pixels each side of the centre; a quadrant's centre a quarter
  // in.
  const struct {
    int x, y;
    Rgb want;
  } texels[] = {{640 - 125, 360 - 125, red},
                {640 + 125, 360 - 125, green},
                {640 - 125, 360 + 125, blue},
                {640 + 125, 360 + 125, white}};
  for (const auto& t : texels)
    EXPECT_TRUE(near(p.at(t.x, t.y), t.want, 30)) << t.x << "," << t.y << ": " << p.at(t.x, t.y);
}

TEST_F(WindowTextureTest, AnUnreadablePictureIsOneWarningAndItsColour) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  look({0, 0, -5}, Quat{});
  std::string broken = (dir_.path() / "broken.png").string();
  {
    FILE* f = fopen(broken.c_str(), "wb");
    fputs("not a picture", f);
    fclose(f);
  }
  Material m;
  m.name = "Missing";
  m.mainTexture = texture("Missing", broken, {1, 0, 1, 1});
  drawn(Mesh{"Quad", "quad", {4, 4, 1}, {}}, m);
  LogCapture log;
  frames(3);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("Missing"));
  EXPECT_TRUE(near(shot("missing.png").at(640, 360), {255, 0, 255}, 30));
}

TEST_F(WindowTextureTest, AnEditedTextureIsMadeAgainOnceChanged) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  look({0, 0, -5}, Quat{});
  Material m;
  m.name = "Plain";
  Texture* t = texture("Plain", "", {1, 0, 0, 1});
  m.mainTexture = t;
  drawn(Mesh{"Quad", "quad", {4, 4, 1}, {}}, m);
  frames(1);
  EXPECT_TRUE(near(shot("edit_texture_0.png").at(640, 360), {255, 0, 0}, 30));
  t->color = {0, 0, 1, 1};
  frames(1);
  EXPECT_TRUE(near(shot("edit_texture_1.png").at(640, 360), {255, 0, 0}, 30))
      << "settings are not compared on every draw";
  t->changed();
  frames(1);
  EXPECT_TRUE(near(shot("edit_texture_2.png").at(640, 360), {0, 0, 255}, 30));
}

// A ground of 8 m seen straight down from 10 m: 62.4 pixels a metre, +X right, +Z up the picture.
Rgb groundAt(const Picture& p, float x, float z) {
  return p.at(static_cast<int>(640 + x * 62.4f), static_cast<int>(360 - z * 62.4f));
}

// Red at the -Z row's left corner, blue at its right, green along the +Z row.
void expectRedBlueAndGreenGround(const Picture& p) {
  EXPECT_TRUE(near(groundAt(p, -3.8f, -3.8f), {255, 0, 0}, 40)) << groundAt(p, -3.8f, -3.8f);
  EXPECT_TRUE(near(groundAt(p, 3.8f, -3.8f), {0, 0, 255}, 40)) << groundAt(p, 3.8f, -3.8f);
  EXPECT_TRUE(near(groundAt(p, 0, 3.8f), {0, 255, 0}, 40)) << groundAt(p, 0, 3.8f);
}

TEST_F(WindowTextureTest, AGroundBlendsItsSurfacesWhereTheMapPutsThem) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  // Straight down from 10 m: 62.4 pixels a metre, +X right, +Z up the picture.
  look({0, 10, 0}, Quat::axisAngle(Vec3::right(), 90));
  // Ids across (image row 0 at -Z): 0 1 on the -Z row, 2 2 on the +Z row.
  std::string map = png("surfaces.png", 2, 2, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}});
  Material m;
  m.name = "Ground";
  m.surfaceMap = texture("Map", map);
  m.surfaces = {texture("Red", "", {1, 0, 0, 1}), texture("Blue", "", {0, 0, 1, 1}),
                texture("Green", "", {0, 1, 0, 1})};
  drawn(Mesh{"Ground", "plane", {8, 1, 8}, {}}, m);
  frames(1);
  Picture p = shot("splat.png");
  ASSERT_TRUE(p.ok());
  expectRedBlueAndGreenGround(p);
  Rgb mid = groundAt(p, 0, -3.8f);  // between red and blue: some of each
  EXPECT_TRUE(mid.r > 60 && mid.b > 60 && mid.g < 40) << mid;
}

TEST_F(WindowTextureTest, APaintedMapBlendsTheSurfaceOfTheNearestListedColour) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  look({0, 10, 0}, Quat::axisAngle(Vec3::right(), 90));
  // A level's map is painted in its surfaces' colours (a little off here, as a brush leaves it):
  // grass and mud on the -Z row, rock on the +Z row.
  std::string map =
      png("painted.png", 2, 2, {{90, 136, 60}, {80, 60, 30}, {126, 128, 118}, {130, 124, 122}});
  Material m;
  m.name = "Ground";
  m.surfaceMap = texture("Map", map);
  m.surfaces = {texture("Red", "", {1, 0, 0, 1}), texture("Blue", "", {0, 0, 1, 1}),
                texture("Green", "", {0, 1, 0, 1})};
  m.surfaceColors = {{86 / 255.f, 140 / 255.f, 58 / 255.f, 1},
                     {82 / 255.f, 58 / 255.f, 36 / 255.f, 1},
                     {128 / 255.f, 126 / 255.f, 120 / 255.f, 1}};
  drawn(Mesh{"Ground", "plane", {8, 1, 8}, {}}, m);
  frames(1);
  Picture p = shot("splat_painted.png");
  ASSERT_TRUE(p.ok());
  expectRedBlueAndGreenGround(p);
}

// A blended ground is baked once with the shadows of what is marked static: a static block's
// shadow lies on it with no depth map drawn at all; once the block is a live caster the depth map
// holds it alone (the ground is never drawn into it), and the shadow stays where it was.
TEST_F(WindowTextureTest, AStaticBlocksShadowIsBakedIntoTheGround) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  // Straight down from 20 m: 31.2 pixels a metre, +X right, +Z up the picture.
  auto cam = std::make_unique<SceneObject>("Camera");
  cam->setLocalPosition({0, 20, 0});
  cam->setRotation(Quat::axisAngle(Vec3::right(), 90));
  Camera* c = cam->add<Camera>();
  c->clearColor = {0, 0, 0, 1};
  c->fogDensity = 0;
  scene().addRoot(std::move(cam));
  auto sun = std::make_unique<SceneObject>("Sun");
  sun->setRotation(Quat::axisAngle(Vec3::up(), 90) * Quat::axisAngle(Vec3::right(), 45));
  const float away = sun->forward().x > 0 ? 3.0f : -3.0f;  // where the block's shadow falls
  sun->add<Light>();
  scene().addRoot(std::move(sun));
  Material m;
  m.name = "Ground";
  m.surfaceMap = texture("Map", png("one.png", 1, 1, {{0, 0, 0}}));
  m.surfaces = {texture("Grey", "", {0.8f, 0.8f, 0.8f, 1})};
  auto ground = std::make_unique<SceneObject>("Ground");
  Renderer* g = ground->add<Renderer>();
  g->mesh = scene().assets().addMesh(Mesh{"Ground", "plane", {24, 1, 16}, {}});
  g->materials = {scene().assets().addMaterial(std::move(m))};
  g->isStatic = true;
  scene().addRoot(std::move(ground));
  auto block = std::make_unique<SceneObject>("Block");
  block->setLocalPosition({0, 3, 0});
  Renderer* r = block->add<Renderer>();
  r->mesh = scene().assets().addMesh(Mesh{"Block", "box", {2, 2, 2}, {}});
  r->color = {0.8f, 0.2f, 0.2f, 1};
  r->isStatic = true;
  scene().addRoot(std::move(block));
  auto at = [](float x) { return static_cast<int>(640 + x * 31.2f); };
  for (bool live : {false, true}) {
    r->isStatic = !live;
    frames(1);
    Picture p = shot(live ? "baked_shadow_live.png" : "baked_shadow.png");
    ASSERT_TRUE(p.ok());
    Rgb shade = p.at(at(away), 360), light = p.at(at(-away), 360);
    EXPECT_LT(shade.g + 40, light.g) << (live ? "live: " : "baked: ") << shade << " vs " << light;
    // The sky, the ground and the block; with the block live, its one draw into the depth map.
    EXPECT_EQ(window_->lastFrameStats().drawCalls, live ? 4 : 3);
  }
}

// The slow machines' cheap shading (lit and fogged per vertex) looks like the full shading: a
// blended ground and a plain block, both in a coloured sun, ambient light and fog, seen from
// above at an angle so that the fog thickens up the picture.
TEST_F(WindowTextureTest, TheCheapShadingLooksLikeTheFullShading) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  auto cam = std::make_unique<SceneObject>("Camera");
  cam->setLocalPosition({0, 8, -9});
  cam->setRotation(Quat::axisAngle(Vec3::right(), 40));
  Camera* c = cam->add<Camera>();
  c->clearColor = {0.55f, 0.7f, 0.9f, 1};
  c->fogDensity = 0.025f;
  scene().addRoot(std::move(cam));
  auto sun = std::make_unique<SceneObject>("Sun");
  sun->setRotation(Quat::axisAngle(Vec3::up(), 30) * Quat::axisAngle(Vec3::right(), 50));
  Light* l = sun->add<Light>();
  l->color = {1, 0.9f, 0.75f, 1};
  l->ambient = {0.3f, 0.35f, 0.45f, 1};
  scene().addRoot(std::move(sun));
  Material m;
  m.name = "Ground";
  m.surfaceMap =
      texture("Map", png("surfaces.png", 2, 2, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}}));
  m.surfaces = {texture("Red", "", {0.8f, 0.2f, 0.1f, 1}),
                texture("Blue", "", {0.1f, 0.3f, 0.8f, 1}),
                texture("Green", "", {0.3f, 0.7f, 0.2f, 1})};
  drawn(Mesh{"Ground", "plane", {16, 1, 16}, {}}, m);
  auto block = std::make_unique<SceneObject>("Block");
  block->setLocalPosition({0, 1, 0});
  Renderer* r = block->add<Renderer>();
  r->mesh = scene().assets().addMesh(Mesh{"Block", "box", {2, 2, 2}, {}});
  r->color = {0.9f, 0.85f, 0.3f, 1};
  scene().addRoot(std::move(block));
  render::RenderSettings& rs = window_->renderSettings();
  rs.shadows = false;  // the cheap shading has none: the two are compared in light and fog alone
  frames(1);
  Picture full = shot("shading_full.png");
  rs.cheapShading = true;
  frames(1);
  Picture cheap = shot("shading_cheap.png");
  ASSERT_TRUE(full.ok() && cheap.ok());
  // Near and far ground of each surface, the block's top and its side, the sky.
  const int points[][2] = {{200, 650}, {1080, 650}, {640, 120}, {300, 250},
                           {640, 290}, {690, 400},  {640, 10}};
  for (const auto& [x, y] : points)
    EXPECT_TRUE(near(full.at(x, y), cheap.at(x, y), 14))
        << "at " << x << "," << y << ": " << full.at(x, y) << " vs " << cheap.at(x, y);
}

// Static scenery drawn smaller than the settings' smallest size is left out; live objects of the
// same size, and bigger static ones, are drawn.
TEST_F(WindowTextureTest, StaticSceneryUnderTheSmallestSizeIsLeftOut) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_empty.json");
  // 10 m up: a 4 cm box is 2 pixels in radius.
  look({0, 10, 0}, Quat::axisAngle(Vec3::right(), 90));
  auto box = [&](const char* name, Vec3 at, float size, bool isStatic) {
    auto o = std::make_unique<SceneObject>(name);
    o->setLocalPosition(at);
    Renderer* r = o->add<Renderer>();
    r->mesh = scene().assets().addMesh(Mesh{name, "box", {size, size, size}, {}});
    r->isStatic = isStatic;
    scene().addRoot(std::move(o));
  };
  box("SmallStatic", {-2, 0, 0}, 0.04f, true);
  box("SmallLive", {2, 0, 0}, 0.04f, false);
  box("BigStatic", {0, 0, 2}, 0.6f, true);
  render::RenderSettings& rs = window_->renderSettings();
  auto triangles = [&](float smallest) {
    rs.smallestScenery = smallest;
    frames(1);
    return window_->lastFrameStats().triangles;
  };
  const long all = triangles(0), fewer = triangles(4);
  EXPECT_EQ(all - fewer, 12) << all << " triangles with every box, " << fewer << " without";
}

}  // namespace
}  // namespace vorn::test
