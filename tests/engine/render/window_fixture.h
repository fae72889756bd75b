// A real window on the test display (Xvfb under CTest) showing a fixture scene, with helpers to
// inject SDL events, run frames and read screenshots back. Tests skip when no window can be had.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/window.h"
#include "engine/render/render_types.h"
#include "engine/scene/builtins.h"
#include "engine/scene/runtime.h"
#include "engine/ui/widgets.h"
#include "support/video_hold.h"

namespace vorn::test {

// Counts the presses its handlers get; the fixture scenes wire buttons to it.
class ClickCounter : public Component {
 public:
  int hits = 0, edits = 0;
  void Hit() { ++hits; }
  void Edited() { ++edits; }
};

struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline bool near(Rgb a, Rgb b, int tolerance = 24) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& o, Rgb c) {
  return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A PNG read back; pixel rows counted from the top, as in the file.
class Picture {
 public:
  explicit Picture(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (s) surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (s) SDL_FreeSurface(s);
  }
  ~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  Rgb at(int x, int yFromTop) const {
    const auto* p = static_cast<const unsigned char*>(surface_->pixels) +
                    static_cast<size_t>(yFromTop) * surface_->pitch + static_cast<size_t>(x) * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

inline std::filesystem::path outputDir() {
  // The test runs in the build tree; keep its pictures there. CTest runs each test alone (on the
  // offscreen driver) while the whole program runs again under an X server: one folder per display,
  // so that the two never write the same picture at once.
  const char* display = std::getenv("DISPLAY");
  std::string name = "render_test_output";
  if (display && *display) {
    name += "_x";
    for (const char* c = display; *c; ++c)
      name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  std::filesystem::path dir = std::filesystem::current_path() / name;
  std::filesystem::create_directories(dir);
  return dir;
}

using vorn::testing::holdVideoForTheProgram;

class WindowTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void open(const std::string& sceneFile, int width = 1280, int height = 720) {
    registerBuiltins(registry_);
    registerRenderTypes(registry_);
    registerPhysicsTypes(registry_);
    registry_.add<ClickCounter>("ClickCounter")
        .handler("Hit", &ClickCounter::Hit)
        .handler("Edited", &ClickCounter::Edited);
    rt_ = std::make_unique<Runtime>(std::filesystem::path(VORN_SOURCE_DIR) / "assets", registry_);
    rt_->addSystemFactory(physicsSystemFactory());
    rt_->setSceneTable({{"Fixture", sceneFile}});
    ASSERT_TRUE(rt_->loadSceneNow("Fixture")) << rt_->fatalError();
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    o.tiltSteering = false;
    o.screenshotDir = screenshotDir_;
    o.placementChanged = [this](const WindowPlacement& p) { placements_.push_back(p); };
    std::string error;
    holdVideoForTheProgram();
    window_ = GameWindow::open(*rt_, o, &error);
    if (!window_) {
      // No display or no GL 3.3 driver is this machine's limit; anything else is a fault.
      bool noDisplay = error.rfind("cannot open a window", 0) == 0 ||
                       error.find("OpenGL 3.3") != std::string::npos;
      if (noDisplay) GTEST_SKIP() << "no window can be opened here: " << error;
      FAIL() << error;
    }
    frames(2);
  }

  void TearDown() override {
    window_.reset();
    rt_.reset();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      window_->pumpEvents();
      rt_->frame(kFrame);
    }
  }

  Picture shot(const std::string& name) {
    std::string path = (outputDir() / name).string();
    EXPECT_TRUE(window_->screenshot(path));
    return Picture(path);
  }

  Uint32 windowId() const { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }

  // Mouse events in window points (y down), as SDL reports them.
  void mouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId();
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  void mouseMove(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId();
    e.motion.which = 0;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
  }
  void key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    SDL_PushEvent(&e);
  }
  void typeText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = windowId();
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
  }
  // A finger at a point given in window pixels from the top left.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / 1280.0f;
    e.tfinger.y = y / 720.0f;
    e.tfinger.pressure = 1;
    e.tfinger.windowID = windowId();
    SDL_PushEvent(&e);
  }
  void click(int x, int y) {
    mouseButton(true, x, y);
    frames(1);
    mouseButton(false, x, y);
    frames(1);
  }

  SceneObject* find(const std::string& path) const { return rt_->activeScene()->find(path); }
  ClickCounter& counter() const { return *find("Counter")->getComponent<ClickCounter>(); }

  TypeRegistry registry_;
  std::unique_ptr<Runtime> rt_;
  std::string screenshotDir_;                // F12's folder, set before open()
  std::vector<WindowPlacement> placements_;  // every change the window reported
  std::unique_ptr<GameWindow> window_;
};

}  // namespace vorn::test

// Opens the fixture window or ends the test (skipped when there is no display).
#define VORN_OPEN_WINDOW(...)                     \
  do {                                            \
    open(__VA_ARGS__);                            \
    if (IsSkipped() || HasFatalFailure()) return; \
  } while (0)
