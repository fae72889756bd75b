// What the window shows: the 3D quad, UI images and text at their laid-out places, a banner, and
// the same layout after the window is resized.
#include <gtest/gtest.h>

#include "engine/adsdk/adsdk.h"
#include "engine/render/ad_overlay.h"
#include "tests/engine/render/window_fixture.h"

namespace vorn::test {
namespace {

Rgb rgb(Color c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

// Counts pixels in a box (top-based) that are close to a colour.
int countNear(const Picture& p, int x0, int y0, int x1, int y1, Rgb c, int tolerance = 40) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += near(p.at(x, y), c, tolerance);
  return n;
}

class WindowRenderTest : public WindowTest {};

TEST_F(WindowRenderTest, FixtureShowsQuadPanelTextAndBanner) {
  adsdk::AdSdkSettings settings;
  settings.latency = 0;
  adsdk::AdSdk sdk(settings);
  adsdk::AdSdk::setCurrent(&sdk);
  VORN_OPEN_WINDOW("scenes/fixtures/render_ui.json");
  adsdk::BannerView banner(std::string(adsdk::testBannerAdUnitId), adsdk::AdSize::banner(),
                           adsdk::AdPosition::Bottom);
  banner.loadAd({});
  sdk.advance(0.1);
  frames(1);

  Picture p = shot("fixture.png");
  ASSERT_TRUE(p.ok());
  ASSERT_EQ(p.width(), 1280);
  ASSERT_EQ(p.height(), 720);
  // The lit red quad fills the middle; the sky is around it.
  EXPECT_TRUE(near(p.at(640, 360), {255, 0, 0})) << p.at(640, 360);
  EXPECT_FALSE(near(p.at(640, 200), {255, 0, 0})) << "the quad is larger than it should be";
  // Panel: 200x100 at 20,20 from the top left.
  EXPECT_TRUE(near(p.at(30, 30), {0, 204, 0})) << p.at(30, 30);
  EXPECT_TRUE(near(p.at(210, 110), {0, 204, 0})) << p.at(210, 110);
  EXPECT_FALSE(near(p.at(230, 130), {0, 204, 0})) << p.at(230, 130);
  // Title: white text on a black box centred at the top (x 440-840, y 20-120).
  int white = countNear(p, 440, 20, 840, 120, {255, 255, 255});
  int black = countNear(p, 440, 20, 840, 120, {0, 0, 0});
  EXPECT_GT(white, 1500) << "no text drawn in the title box";
  EXPECT_GT(black, 20000) << "the title box is missing";
  // The locked button is drawn with its disabled tint (white x 0.5 grey, alpha 0.6).
  Rgb locked = p.at(1160, 660);
  EXPECT_LT(locked.r, 200) << locked;
  // Banner: 320x50 at the bottom centre.
  Rgb bannerColor = rgb(render::kBannerColor);
  EXPECT_TRUE(near(p.at(485, 715), bannerColor)) << p.at(485, 715);
  EXPECT_TRUE(near(p.at(795, 672), bannerColor)) << p.at(795, 672);
  EXPECT_FALSE(near(p.at(470, 715), bannerColor)) << p.at(470, 715);
  EXPECT_GT(countNear(p, 480, 670, 800, 720, rgb(render::kBannerTextColor), 60), 50)
      << "the banner has no text";

  banner.destroy();
  frames(1);
  Picture after = shot("fixture_no_banner.png");
  EXPECT_FALSE(near(after.at(485, 715), bannerColor)) << "a destroyed banner is still drawn";
  adsdk::AdSdk::setCurrent(nullptr);
}

TEST_F(WindowRenderTest, HiddenObjectsAndDisabledImagesAreNotDrawn) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_ui.json");
  find("Quad")->setActive(false);
  find("Canvas/Panel")->getComponent<Image>()->setEnabled(false);
  frames(1);
  Picture p = shot("hidden.png");
  EXPECT_FALSE(near(p.at(640, 360), {255, 0, 0})) << p.at(640, 360);
  EXPECT_FALSE(near(p.at(30, 30), {0, 204, 0})) << p.at(30, 30);
  // The title, a sibling, is untouched.
  EXPECT_TRUE(near(p.at(445, 25), {0, 0, 0})) << p.at(445, 25);
}

TEST_F(WindowRenderTest, SwappedMaterialTextureShowsAtOnce) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_ui.json");
  Scene& s = *rt_->activeScene();
  Texture blue;
  blue.name = "Blue";
  blue.color = {0, 0, 1, 1};
  Material* red = s.assets().material("Red");
  red->color = {1, 1, 1, 1};
  red->mainTexture = s.assets().addTexture(blue);
  frames(1);
  Picture p = shot("texture_swap.png");
  EXPECT_TRUE(near(p.at(640, 360), {0, 0, 255})) << p.at(640, 360);
}

TEST_F(WindowRenderTest, ResizeKeepsAnchoredLayout) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_ui.json");
  window_->setSize(960, 720);
  frames(3);
  int w = 0, h = 0;
  window_->drawableSize(&w, &h);
  ASSERT_EQ(w, 960) << "the window manager did not resize the window";
  Picture p = shot("resized.png");
  ASSERT_EQ(p.width(), 960);
  // Scale min(960/1280, 720/720) = 0.75: the panel is 150x75 at 15,15 from the top left.
  EXPECT_TRUE(near(p.at(20, 20), {0, 204, 0})) << p.at(20, 20);
  EXPECT_TRUE(near(p.at(160, 85), {0, 204, 0})) << p.at(160, 85);
  EXPECT_FALSE(near(p.at(170, 95), {0, 204, 0})) << p.at(170, 95);
  // The go button stays at the bottom left: 150x60 at 15 from the left and bottom.
  EXPECT_TRUE(near(p.at(20, 700), {0, 0, 255})) << p.at(20, 700);
  EXPECT_TRUE(near(p.at(160, 650), {0, 0, 255})) << p.at(160, 650);
  // The title box stays centred on the new width: 300 wide around x = 480.
  EXPECT_TRUE(near(p.at(333, 20), {0, 0, 0})) << p.at(333, 20);
  EXPECT_FALSE(near(p.at(327, 20), {0, 0, 0})) << p.at(327, 20);
}

TEST_F(WindowRenderTest, SpinnerTurnsWhileTimeScaleIsZero) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_ui.json");
  rt_->clock().setTimeScale(0);
  Spinner& spinner = *find("Canvas/Busy")->getComponent<Spinner>();
  frames(1);
  float before = spinner.angle();
  Picture a = shot("spinner_a.png");
  frames(5);
  EXPECT_NEAR(spinner.angle(), std::fmod(before + 5 * spinner.speed / 60.0f, 360.0f), 1e-3f);
  Picture b = shot("spinner_b.png");
  // Busy: 80x80 at the right edge, vertically centred (x 1180-1260, y 320-400).
  int changed = 0;
  for (int y = 320; y < 400; ++y)
    for (int x = 1180; x < 1260; ++x) changed += !near(a.at(x, y), b.at(x, y), 8);
  EXPECT_GT(changed, 50) << "the spinner did not move on screen";
  find("Canvas/Busy")->setActive(false);
  float hidden = spinner.angle();
  frames(3);
  EXPECT_EQ(spinner.angle(), hidden) << "a hidden spinner keeps turning";
}

TEST_F(WindowRenderTest, F12SavesTimestampedScreenshotInTheCurrentDirectory) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_ui.json");
  std::filesystem::path dir = outputDir() / "f12";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  key(SDL_SCANCODE_F12, true);
  key(SDL_SCANCODE_F12, false);
  frames(1);
  std::filesystem::current_path(before);
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  std::string name = files[0].filename().string();
  EXPECT_EQ(name.rfind("vorn-", 0), 0u) << name;
  EXPECT_EQ(name.size(), std::string("vorn-20250101-120000-000.png").size()) << name;
  Picture p(files[0].string());
  ASSERT_TRUE(p.ok());
  EXPECT_TRUE(near(p.at(30, 30), {0, 204, 0})) << "the saved picture is upside down or empty";
}

TEST_F(WindowRenderTest, LevelSceneStaysInTheDrawBudget) {
  VORN_OPEN_WINDOW("scenes/fixtures/render_level.json");
  render::FrameStats s = window_->lastFrameStats();
  EXPECT_GT(s.drawCalls, 20);
  EXPECT_LT(s.drawCalls, 300);
  EXPECT_LT(s.triangles, 50000);
  Picture p = shot("level.png");
  ASSERT_TRUE(p.ok());
  // The truck's red body in front of the camera; the road under it.
  Rgb body = p.at(640, 440);
  EXPECT_GT(body.r, 2 * body.g) << body;
}

}  // namespace
}  // namespace vorn::test
