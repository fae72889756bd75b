/*
 * Opens the game's SDL window with its OpenGL context and connects it to the runtime. pumpEvents()
 * takes quit requests and a few shortcuts itself and queues the other events; the runtime's frame
 * hook then handles them in processInput(), which routes pointers and keys to the UI and hands the
 * combined controls to Input. The renderer callback draws and swaps. Both callbacks hold the
 * shared State weakly, so they do nothing once the window is gone. Pointer positions are converted
 * to drawable pixels with y up, and the UI is laid out for that same drawable size.
 */
#include "engine/platform/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/adsdk/ad_sdk.h"
#include "engine/base/log.h"
#include "engine/platform/input_feed.h"
#include "engine/platform/pointer_tracker.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/ui_router.h"
#include "engine/render/ad_overlay.h"
#include "engine/render/ui_layout.h"
#include "engine/render/ui_renderer.h"

#ifndef VORN_FONT_FILE
#error "VORN_FONT_FILE must name the UI font"
#endif

#ifdef __EMSCRIPTEN__
// The browser page's frame loop is the desktop's: each turn of it hands the browser its turn until
// the next animation frame (Asyncify keeps the game's stack meanwhile).
EM_JS(void, vorn_web_next_frame, (), {
  Asyncify.handleSleep(function(wakeUp) { requestAnimationFrame(function() { wakeUp(); }); });
});
// Tells the page which scene is up (Module.vornScene, the page's own hook and one console line
// per change).
EM_JS(void, vorn_web_scene_shown, (const char* name), {
  Module["vornScene"] = UTF8ToString(name);
  if (Module["vornSceneShown"]) Module["vornSceneShown"](Module["vornScene"]);
  console.log("scene: " + Module["vornScene"]);
});
// The page's floor under the graphics setting (0 high, 1 medium, 2 low): it lowers the costly
// effects when even half the device's pixels cannot be drawn in time.
EM_JS(int, vorn_web_graphics_floor, (), { return Module["vornGraphicsFloor"] | 0; });
// How far the screen is turned from the device's upright form, degrees counter-clockwise.
EM_JS(int, vorn_web_screen_angle, (), {
  var a = screen.orientation ? screen.orientation.angle : (window.orientation || 0);
  return ((Math.round(a) % 360) + 360) % 360;
});
// One console line when the phone's motion sensor first reports.
EM_JS(void, vorn_web_tilt_found, (double lateral), {
  console.log("tilt: the motion sensor reports, lateral " + lateral.toFixed(2) + " m/s^2");
});
#endif

namespace vorn {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// With no display to answer, SDL falls back to drawing into memory ("offscreen") or nowhere
// ("dummy"): the game would run unseen at full speed, writing real saves. Those drivers only when
// SDL_VIDEODRIVER names them (the tests' windows without an X server).
bool displayDriverAllowed(const std::string& driver, const char* asked) {
  if (driver != "offscreen" && driver != "dummy") return true;
  if (!asked) return false;
  const std::string list = asked;
  // Walks a comma-separated list and compares whole entries: with "x11,dummy" and the driver
  // dummy, the first pass looks at characters 0 to 2, the second at 4 to 8 and matches. After the
  // last entry from lies past the end, which ends the loop.
  for (size_t from = 0; from <= list.size();) {
    size_t to = list.find(',', from);
    if (to == std::string::npos) to = list.size();
    if (list.compare(from, to - from, driver) == 0) return true;
    from = to + 1;
  }
  return false;
}
// A fraction of full travel: raw stick values within about 4915 of the centre count as zero.
constexpr float kStickDeadZone = 0.15f;

#ifdef __EMSCRIPTEN__
// The browser gives the phone's attitude as angles (beta about its x axis, gamma about its y axis,
// degrees, in its upright frame: x right, y up, z out of the screen). Steering wants what the
// desktop's accelerometer gives: gravity's pull along the screen's horizontal axis as the player
// holds it, m/s^2, positive when the screen's right edge dips.
float webTiltLateral(double betaDegrees, double gammaDegrees, int screenAngleDegrees) {
  constexpr double g = 9.80665, toRadians = 3.14159265358979 / 180;
  const double beta = betaDegrees * toRadians, gamma = gammaDegrees * toRadians;
  // What an accelerometer at rest reads in the upright frame.
  const double ax = -g * std::sin(gamma) * std::cos(beta);
  const double ay = g * std::sin(beta);
  // The screen's rightward axis in that frame, turned with the screen.
  const double a = screenAngleDegrees * toRadians;
  // With the screen at 0 degrees only ax remains: gamma 30 and beta 0 give 4.90 m/s^2. At 90
  // degrees only ay remains, and beta 30 gives 4.90; at 270 the same beta gives -4.90, since the
  // opposite edge is then the right one.
  return static_cast<float>(-(ax * std::cos(a) - ay * std::sin(a)));
}
#endif

}  // namespace

// What the window owns, kept apart from GameWindow so that the runtime's hooks can watch it
// through weak pointers. open() fills it step by step, so a null pointer here means a step not
// reached or a device not present.
struct GameWindow::State {
  // SDL reports axes and buttons only when they change, so the last raw value of each is kept for
  // the frames between.
  struct Pad {
    SDL_GameController* controller = nullptr;
    int leftX = 0, rightX = 0, leftTrigger = 0, rightTrigger = 0;
    bool dpadLeft = false, dpadRight = false, a = false;
  };

  Runtime* rt = nullptr;
  SDL_Window* window = nullptr;
  bool screenKeptAwake = false;
#ifdef __EMSCRIPTEN__
  std::string pageScene;  // the scene the page was last told is up
#endif
  SDL_GLContext gl = nullptr;
  bool extraSubsystems = false;
  std::unique_ptr<render::TextureCache> textures;
  std::unique_ptr<render::SceneRenderer> scene;
  std::unique_ptr<render::UiRenderer> ui;

  std::vector<SDL_Event> pending;
  PointerTracker pointers;
  UiRouter router;
  InputFeed feed;
  std::set<SDL_Scancode> keys;
  std::string lettersPressed;  // letter keys that went down this frame, for shortcuts
  // Keyed by SDL's instance id, which later events carry, not by the device index used to open a
  // pad.
  std::map<SDL_JoystickID, Pad> pads;
  SDL_Sensor* accel = nullptr;
  bool tilt = true;
  // Written by whichever motion sensor reports, in m/s^2; deviceControls() uses it only while tilt
  // is on.
  float lateral = 0;
  TiltStandIn tiltStandIn;  // Q and E, a gamepad's right stick: the tilt without an accelerometer
#ifdef __EMSCRIPTEN__
  bool webSensor = false;  // the browser has reported the phone's attitude
  static EM_BOOL onDeviceOrientation(int, const EmscriptenDeviceOrientationEvent* e, void* self);
#endif
  bool textInputOn = false;
  bool quit = false;
  bool screenshotRequested = false;
  std::string screenshotDir;
  WindowPlacement placement;  // as last reported
  std::function<void(const WindowPlacement&)> placementChanged;
  render::FrameStats last;
  std::function<int()> quality;
  bool lowGraphics = false;  // from the options or the environment: never higher
  // -1 matches no level, so the next frame drawn with a quality callback applies its settings.
  int appliedQuality = -1;

  ~State();
  void drawableSize(int* w, int* h) const {
#ifdef __EMSCRIPTEN__
    // The page sets the canvas's own pixels (its drawing resolution follows the frame time);
    // SDL would report the window's points times the device's pixel ratio.
    if (emscripten_get_canvas_element_size("#canvas", w, h) == EMSCRIPTEN_RESULT_SUCCESS) return;
#endif
    SDL_GL_GetDrawableSize(window, w, h);
  }
  float pixelsPerPoint() const;
  Vec2 pointToPixels(float x, float y) const;
  Vec2 normalizedToPixels(float x, float y) const;
  render::UiLayout layout() const;
  render::AdOverlay ads() const;
  void processInput();
  void handle(const SDL_Event& e);
  void pointerDown(int64_t key, Vec2 p);
  void pointerUp(int64_t key, Vec2 p);
  void back();
  VehicleControls deviceControls() const;
  void draw(render::FrameStats& stats);
  void renderFrame();
  void openPad(int index);
  void notePlacement();
};

void GameWindow::State::notePlacement() {
  // Starting from the last report keeps the windowed size while fullscreen: a 1280 by 720 window
  // that goes fullscreen is reported as 1280 by 720 with the flag set. The callback runs only when
  // something differs.
  WindowPlacement now = placement;
  now.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  // The windowed size only: a fullscreen window comes back to it when switched back.
  if (!now.fullscreen) SDL_GetWindowSize(window, &now.width, &now.height);
  if (now == placement) return;
  placement = now;
  if (placementChanged) placementChanged(now);
}

#ifdef __EMSCRIPTEN__
EM_BOOL GameWindow::State::onDeviceOrientation(int, const EmscriptenDeviceOrientationEvent* e,
                                               void* self) {
  // self is the raw State pointer given at registration, which is why the destructor unregisters
  // the callback. Once one real reading has come, a later event of zeros counts as a true
  // attitude.
  auto* s = static_cast<State*>(self);
  // A browser without the sensor may send one event of nothing but nulls (zeros here).
  if (!s->webSensor && e->alpha == 0 && e->beta == 0 && e->gamma == 0) return EM_FALSE;
  s->lateral = webTiltLateral(e->beta, e->gamma, vorn_web_screen_angle());
  if (!s->webSensor) vorn_web_tilt_found(s->lateral);
  s->webSensor = true;
  return EM_FALSE;
}
#endif

GameWindow::State::~State() {
  // The drawing objects are torn down while the context is current and before it is deleted, and
  // the window is destroyed only after the context. The checks for null let this run after a
  // half-finished open().
  if (gl) {
    SDL_GL_MakeCurrent(window, gl);
    ui.reset();
    scene.reset();
    textures.reset();
    SDL_GL_DeleteContext(gl);
  }
  for (auto& [id, pad] : pads) SDL_GameControllerClose(pad.controller);
  if (accel) SDL_SensorClose(accel);
#ifdef __EMSCRIPTEN__
  emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, nullptr);
#endif
  if (window) SDL_DestroyWindow(window);
  if (extraSubsystems) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  SDL_QuitSubSystem(kSubsystems);
}

float GameWindow::State::pixelsPerPoint() const {
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &w, &h);
  drawableSize(&dw, &dh);
  // A 1440-point window with 2880 drawable pixels gives 2. A zero size falls back to 1, avoiding a
  // division by zero.
  return w > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
}

Vec2 GameWindow::State::pointToPixels(float x, float y) const {
  int dw = 0, dh = 0;
  drawableSize(&dw, &dh);
  float k = pixelsPerPoint();
  // SDL counts y downwards in window points. At a scale of 2 and a drawable height of 1440, y 100
  // becomes 1440 - 200 = 1240.
  return {x * k, static_cast<float>(dh) - y * k};
}

Vec2 GameWindow::State::normalizedToPixels(float x, float y) const {
  int dw = 0, dh = 0;
  drawableSize(&dw, &dh);
  // Finger positions come as 0..1 of the window with y down: on a 2000 by 1000 drawable, (0.25,
  // 0.1) becomes (500, 900).
  return {x * static_cast<float>(dw), (1 - y) * static_cast<float>(dh)};
}

render::UiLayout GameWindow::State::layout() const {
  int w = 0, h = 0;
  drawableSize(&w, &h);
  return render::layoutUi(rt->scenes(), static_cast<float>(w), static_cast<float>(h));
}

render::AdOverlay GameWindow::State::ads() const {
  int w = 0, h = 0;
  drawableSize(&w, &h);
  return render::layoutAds(adsdk::AdSdk::current(), static_cast<float>(w), static_cast<float>(h),
                           pixelsPerPoint());
}

void GameWindow::State::pointerDown(int64_t key, Vec2 p) {
  // Laid out afresh for every press: an earlier event in the same batch may have changed the UI.
  bool onUi = router.pointerDown(key, p, layout(), ads());
  // The router goes first because its answer decides whether the tracker reports this press to the
  // game or only follows it.
  pointers.down(key, p, onUi);
}

void GameWindow::State::pointerUp(int64_t key, Vec2 p) {
  // A release with no press still held is dropped and does not reach the router.
  if (!pointers.isDown(key)) return;
  pointers.up(key, p);
  router.pointerUp(key, p, layout(), ads(), adsdk::AdSdk::current());
}

void GameWindow::State::back() {
  router.back(layout(), adsdk::AdSdk::current());
}

void GameWindow::State::openPad(int index) {
  if (!SDL_IsGameController(index)) return;
  SDL_GameController* c = SDL_GameControllerOpen(index);
  if (!c) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  // A pad present at start-up can come here twice, from the scan in open() and from its
  // device-added event. SDL counts opens, so closing here only gives back the extra one and the
  // first handle stays valid.
  if (pads.count(id)) {
    SDL_GameControllerClose(c);
    return;
  }
  pads[id].controller = c;
  Log::info(std::string("gamepad connected: ") + SDL_GameControllerName(c));
}

void GameWindow::State::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events that SDL makes from touches are skipped: the finger events below already
      // cover them, and a touch would count twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // Capture keeps the motion and the release coming when the pointer is dragged outside the
      // window.
      SDL_CaptureMouse(SDL_TRUE);
      pointerDown(PointerTracker::kMouse,
                  pointToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      pointers.move(PointerTracker::kMouse,
                    pointToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      SDL_CaptureMouse(SDL_FALSE);
      pointerUp(PointerTracker::kMouse,
                pointToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_FINGERDOWN:
      pointerDown(static_cast<int64_t>(e.tfinger.fingerId),
                  normalizedToPixels(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      pointers.move(static_cast<int64_t>(e.tfinger.fingerId),
                    normalizedToPixels(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      pointerUp(static_cast<int64_t>(e.tfinger.fingerId),
                normalizedToPixels(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_KEYDOWN: {
      SDL_Scancode sc = e.key.keysym.scancode;
      bool isBack = sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK;
      // Leaving the switch before keys.insert() keeps typed letters from driving, sounding the
      // horn or being taken as shortcuts.
      if (router.focused()) {
        // While a field is edited the keys type; they do not drive.
        if (sc == SDL_SCANCODE_BACKSPACE)
          router.backspace();
        else if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)
          router.endEdit();
        else if (isBack && !e.key.repeat)
          back();
        break;
      }
      if (isBack) {
        // Holding the key must not close one layer after another, so repeats are ignored.
        if (!e.key.repeat) back();
        break;
      }
      if (sc == SDL_SCANCODE_H && !e.key.repeat) rt->input().pressHorn();
      keys.insert(sc);
      if (!e.key.repeat && sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        lettersPressed.push_back(static_cast<char>('a' + (sc - SDL_SCANCODE_A)));
      break;
    }
    case SDL_KEYUP:
      // Not tied to the editing state: a key held when an edit began is still released here and
      // does not drive on afterwards.
      keys.erase(e.key.keysym.scancode);
      break;
    case SDL_TEXTINPUT:
      router.textInput(e.text.text);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For this event which is a device index, but for the removal, axis and button events below
      // it is an instance id.
      openPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads.find(e.cdevice.which); it != pads.end()) {
        SDL_GameControllerClose(it->second.controller);
        pads.erase(it);
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      auto it = pads.find(e.caxis.which);
      if (it == pads.end()) break;
      Pad& p = it->second;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        p.leftX = e.caxis.value;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX)
        p.rightX = e.caxis.value;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
        p.leftTrigger = e.caxis.value;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        p.rightTrigger = e.caxis.value;
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = pads.find(e.cbutton.which);
      if (it == pads.end()) break;
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      Pad& p = it->second;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT)
        p.dpadLeft = down;
      else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
        p.dpadRight = down;
      else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
        p.a = down;
      else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B && down)
        back();
      else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_Y && down)
        rt->input().pressHorn();
      break;
    }
    case SDL_SENSORUPDATE:
      if (accel && e.sensor.which == SDL_SensorGetInstanceID(accel)) lateral = -e.sensor.data[1];
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Releases may not arrive once another window has the focus, so held presses and keys are
        // ended here; otherwise the vehicle could keep driving.
        pointers.cancelAll();
        router.cancelAll();
        keys.clear();
      }
      break;
    default:
      break;
  }
}

VehicleControls GameWindow::State::deviceControls() const {
  auto held = [&](std::initializer_list<SDL_Scancode> any) {
    return std::any_of(any.begin(), any.end(), [&](SDL_Scancode s) { return keys.count(s) > 0; });
  };
  VehicleControls kb;
  // With a text entry focused the keyboard contributes nothing, though gamepads and pedals still
  // count.
  if (!router.focused()) {
    kb.throttle = held({SDL_SCANCODE_UP, SDL_SCANCODE_W}) ? 1.0f : 0.0f;
    kb.brake = held({SDL_SCANCODE_DOWN, SDL_SCANCODE_S, SDL_SCANCODE_SPACE}) ? 1.0f : 0.0f;
    kb.steer = (held({SDL_SCANCODE_RIGHT, SDL_SCANCODE_D}) ? 1.0f : 0.0f) -
               (held({SDL_SCANCODE_LEFT, SDL_SCANCODE_A}) ? 1.0f : 0.0f);
  }
  VehicleControls pad;
  for (const auto& [id, p] : pads) {
    VehicleControls one;
    one.throttle = std::max(axisToUnit(p.rightTrigger, 0.05f), p.a ? 1.0f : 0.0f);
    one.brake = axisToUnit(p.leftTrigger, 0.05f);
    // Stick and direction pad together may reach 2; combineControls() brings the sum back into
    // -1..1.
    one.steer = axisToUnit(p.leftX, kStickDeadZone) + (p.dpadRight ? 1.0f : 0.0f) -
                (p.dpadLeft ? 1.0f : 0.0f);
    pad = combineControls({pad, one});
  }
  ControlSources sources{kb, pad, router.pedalControls()};
  sources.tiltLateral = accel && tilt ? lateral : tiltStandIn.lateral();
#ifdef __EMSCRIPTEN__
  if (webSensor && tilt) sources.tiltLateral = lateral;
#endif
  return chooseControls(sources, rt->input().steerByTilt());
}

void GameWindow::State::processInput() {
  std::vector<SDL_Event> events;
  events.swap(pending);
  for (const SDL_Event& e : events) handle(e);
  // Comes after the events and before the controls are read: it brings the pedals' held state up
  // to date and may end an edit, which decides text input just below.
  router.refresh(pointers.held(), layout());
  bool editing = router.focused() != nullptr;
  if (editing != textInputOn) {
    if (editing)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
    textInputOn = editing;
  }
  {
    auto held = [&](SDL_Scancode sc) { return !router.focused() && keys.count(sc) > 0; };
    float stick = 0;
    for (const auto& [id, p] : pads) stick += axisToUnit(p.rightX, kStickDeadZone);
    // Stepped before deviceControls() so that this frame's lean counts. Unscaled time keeps the
    // speed of the lean independent of the game's time scale.
    tiltStandIn.step(held(SDL_SCANCODE_Q), held(SDL_SCANCODE_E), stick,
                     rt->clock().unscaledDeltaTime());
  }
  VehicleControls v = deviceControls();
  feed.apply(rt->input(), pointers.takeFrame(), pointers.anyOnUi(), v);
  rt->input().setLettersPressed(std::move(lettersPressed));
  // A moved-from string has an unspecified value, so it is cleared explicitly for the next frame.
  lettersPressed.clear();
}

void GameWindow::State::draw(render::FrameStats& stats) {
  int w = 0, h = 0;
  drawableSize(&w, &h);
  stats = {};
  scene->draw(*rt, w, h, *textures, stats);
  // Laid out again here and not reused from the input step, since events handled meanwhile may
  // have changed the UI or the window size.
  render::UiLayout l = render::layoutUi(rt->scenes(), static_cast<float>(w), static_cast<float>(h));
  render::AdOverlay a = render::layoutAds(adsdk::AdSdk::current(), static_cast<float>(w),
                                          static_cast<float>(h), pixelsPerPoint());
  ui->draw(l, a, w, h, rt->clock().unscaledTime(), *textures, stats);
}

void GameWindow::State::renderFrame() {
  // Returns before a requested screenshot is taken, so the request stands until a frame is drawn
  // again.
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) return;
  SDL_GL_MakeCurrent(window, gl);
  if (quality) {
    int asked = quality();  // anything but medium or low reads as high, as the level does
    // Levels run from 0 (high) to 2 (low), so a larger number is cheaper and the page's floor can
    // only lower the quality: asked 1 with a floor of 2 gives 2, while asked 3 counts as 0.
    int q = lowGraphics ? 2 : (asked == 1 || asked == 2 ? asked : 0);
#ifdef __EMSCRIPTEN__
    q = std::max(q, vorn_web_graphics_floor());
#endif
    // Only a change of level writes the settings, so values set through renderSettings() last
    // until then.
    if (q != appliedQuality) GameWindow::applyGraphicsQuality(scene->settings(), q);
    appliedQuality = q;
  }
  draw(last);
  // Must come before the swap, because the back buffer's contents are undefined after it.
  if (screenshotRequested) {
    screenshotRequested = false;
    int w = 0, h = 0;
    drawableSize(&w, &h);
    std::string name = timestampedScreenshotName();
    if (!screenshotDir.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(screenshotDir, ec);
      name = (std::filesystem::path(screenshotDir) / name).string();
    }
    if (saveBackBufferPng(name, w, h)) Log::info("screenshot saved: " + name);
  }
  SDL_GL_SwapWindow(window);
  scene->endFrame();
  textures->endFrame();
  ui->endFrame();
}

std::unique_ptr<GameWindow> GameWindow::open(Runtime& rt, const WindowOptions& given,
                                             std::string* error) {
  WindowOptions o = given;
  // VORN_GRAPHICS=low in the environment turns the costly effects down on a slow machine.
  if (const char* g = std::getenv("VORN_GRAPHICS"); g && std::string(g) == "low")
    o.lowGraphics = true;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::unique_ptr<GameWindow>();
  };
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
#ifdef __EMSCRIPTEN__
  // The page switches stacks only at the frame loop's wait: SDL must not sleep through Asyncify.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#endif
  // Lets the click that gives the window focus also act on the game instead of being swallowed.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(kSubsystems) != 0)
    return fail(std::string("cannot open a window: ") + SDL_GetError());
  if (const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
      !displayDriverAllowed(driver, SDL_getenv("SDL_VIDEODRIVER"))) {
    SDL_QuitSubSystem(kSubsystems);
    return fail("cannot open a window: no display (SDL offers only its " + driver +
                " video driver; SDL_VIDEODRIVER=" + driver + " asks for it)");
  }
  // From here on a failed step can simply return: the last reference to state goes with it, and
  // the destructor undoes the steps done. The driver check above had to undo the init itself.
  auto state = std::make_shared<State>();
  state->rt = &rt;
  state->tilt = o.tiltSteering;
  // Optional: without these subsystems the window still opens, with no gamepads and no
  // accelerometer.
  state->extraSubsystems = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0;

#ifdef __EMSCRIPTEN__
  // In the browser: WebGL 2, which is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // The GL attributes must be set before the window is created, since SDL picks its pixel format
  // from them.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  state->screenshotDir = o.screenshotDir;
  state->placementChanged = o.placementChanged;
  state->placement = {std::max(64, o.width), std::max(64, o.height), o.fullscreen};
  // Multisampled edges where the driver offers them; a driver that refuses gets a plain window.
  int samples = std::clamp(o.msaaSamples, 0, 16);
  // One sample is the same as none, so only 2 or more ask for a multisample buffer.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
  state->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(64, o.width), std::max(64, o.height), flags);
  if (!state->window && samples > 1) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    state->window =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(64, o.width), std::max(64, o.height), flags);
  }
  if (!state->window)
    return fail(std::string("cannot open a window with OpenGL: ") + SDL_GetError());
  state->gl = SDL_GL_CreateContext(state->window);
  if (!state->gl)
    return fail(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
#ifndef __EMSCRIPTEN__
  // epoxy gives the version as ten times major plus minor: 3.3 is 33, and 21 is reported as 2.1.
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33)
    return fail("OpenGL 3.3 core is needed; the driver offers " +
                std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10));
#endif
  if (o.vsync) {
    // Adaptive sync where the driver has it, else plain vsync; refusal only costs tearing.
    if (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0)
      Log::info(std::string("vsync is not available: ") + SDL_GetError());
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  IMG_Init(IMG_INIT_PNG);
  // The game's icon for the task bar and title; a missing picture keeps the system's.
  std::string iconFile = (rt.assetDir() / "images/ui/window_icon.png").string();
  if (SDL_Surface* icon = IMG_Load(iconFile.c_str())) {
    SDL_SetWindowIcon(state->window, icon);
    SDL_FreeSurface(icon);
  } else {
    Log::info("no window icon: cannot read " + iconFile);
  }

  std::string why;
  state->textures = std::make_unique<render::TextureCache>();
  state->textures->setAssetDir(rt.assetDir());
  state->scene = std::make_unique<render::SceneRenderer>();
  if (!state->scene->init(&why)) return fail("cannot build the 3D shaders: " + why);
  state->lowGraphics = o.lowGraphics;
  // Applied at once because without a quality callback renderFrame() does not set a level.
  if (o.lowGraphics) GameWindow::applyGraphicsQuality(state->scene->settings(), 2);
  state->ui = std::make_unique<render::UiRenderer>();
  if (!state->ui->init(o.fontFile.empty() ? VORN_FONT_FILE : o.fontFile, &why))
    return fail("cannot set up UI drawing: " + why);

  if (state->extraSubsystems) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) state->openPad(i);
    for (int i = 0; i < SDL_NumSensors(); ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
        state->accel = SDL_SensorOpen(i);
        // If an accelerometer will not open, the search goes on to the next one.
        if (state->accel) break;
      }
  }
#ifdef __EMSCRIPTEN__
  if (o.tiltSteering)
    emscripten_set_deviceorientation_callback(state.get(), EM_FALSE, State::onDeviceOrientation);
#endif
  SDL_StopTextInput();  // SDL starts with text input on; it is on only while a field is edited

  std::unique_ptr<GameWindow> w(new GameWindow());
  w->state_ = state;
  // The callbacks can outlast the window in the runtime. A successful lock() also keeps State
  // alive for the length of that call.
  std::weak_ptr<State> weak = state;
  rt.addFrameHook([weak](double) {
    if (auto s = weak.lock()) s->processInput();
  });
  rt.setRenderer([weak] {
    if (auto s = weak.lock()) s->renderFrame();
  });
  int dw = 0, dh = 0;
  state->drawableSize(&dw, &dh);
  GLint gotSamples = 0;
  glGetIntegerv(GL_SAMPLES, &gotSamples);
  Log::info(std::string("window open: ") + std::to_string(dw) + "x" + std::to_string(dh) +
            " pixels, " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
            (gotSamples > 1 ? ", " + std::to_string(gotSamples) + "x multisampling" : ""));
  return w;
}

GameWindow::~GameWindow() {
  // The runtime may already be gone, so its address is only compared with the current one before
  // it is used. The frame hook needs no removal: its weak pointer has expired once State is freed.
  if (state_ && Runtime::current() == state_->rt) state_->rt->setRenderer(nullptr);
}

bool GameWindow::pumpEvents() {
  State& s = *state_;
#ifdef __EMSCRIPTEN__
  vorn_web_next_frame();
  if (const Scene* scene = s.rt->activeScene(); scene && scene->name() != s.pageScene) {
    s.pageScene = scene->name();
    vorn_web_scene_shown(s.pageScene.c_str());
  }
#endif
  // The game asks to keep the screen awake while it plays; follow it when it changes its mind.
  if (bool awake = s.rt->app().screenKeptOn(); awake != s.screenKeptAwake) {
    s.screenKeptAwake = awake;
    awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      s.quit = true;
      continue;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) {
      s.quit = true;
      continue;
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      SDL_Scancode sc = e.key.keysym.scancode;
      // These shortcuts are taken here and not queued, so they work during a text edit too, and
      // Alt+Enter does not end the edit.
      bool altEnter = (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) &&
                      (e.key.keysym.mod & KMOD_ALT);
      if (sc == SDL_SCANCODE_F11 || altEnter) {
        toggleFullscreen();
        continue;
      }
      if (sc == SDL_SCANCODE_F12) {
        // Only a request: the next renderFrame() takes the picture once the frame is drawn.
        s.screenshotRequested = true;
        continue;
      }
    }
    s.pending.push_back(e);
  }
  s.notePlacement();
  return !s.quit && !s.rt->app().quitRequested();
}

void GameWindow::render() {
  state_->renderFrame();
}

bool GameWindow::screenshot(const std::string& path) {
  State& s = *state_;
  // Draws a fresh frame into the back buffer and reads it without swapping, so this call does not
  // show it on screen. Its own stats object leaves lastFrameStats() as it was.
  SDL_GL_MakeCurrent(s.window, s.gl);
  render::FrameStats stats;
  s.draw(stats);
  int w = 0, h = 0;
  s.drawableSize(&w, &h);
  return saveBackBufferPng(path, w, h);
}

void GameWindow::toggleFullscreen() {
  // The desktop fullscreen flag includes the plain fullscreen bit, so this test covers both kinds.
  bool full = SDL_GetWindowFlags(state_->window) & SDL_WINDOW_FULLSCREEN;
  if (SDL_SetWindowFullscreen(state_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::info(std::string("cannot switch fullscreen: ") + SDL_GetError());
}

void GameWindow::setSize(int width, int height) {
  SDL_SetWindowSize(state_->window, std::max(64, width), std::max(64, height));
}

void GameWindow::drawableSize(int* w, int* h) const {
  state_->drawableSize(w, h);
}

render::FrameStats GameWindow::lastFrameStats() const {
  return state_->last;
}

render::RenderSettings& GameWindow::renderSettings() {
  return state_->scene->settings();
}

void GameWindow::setGraphicsQuality(std::function<int()> quality) {
  state_->quality = std::move(quality);
  // Forces the new callback's level to be applied on the next drawn frame, even when it equals the
  // old one.
  state_->appliedQuality = -1;
}

void GameWindow::applyGraphicsQuality(render::RenderSettings& s, int quality) {
  // Default settings serve as the reference. Reduced values are worked out from them and not from
  // s, so choosing medium twice still gives half the shadow map size and not a quarter.
  const render::RenderSettings full;
  switch (quality) {
    case 2:
      s.shadows = false;
      s.particles = 0.25f;
      s.groundDetail = 0;
      s.anisotropic = false;
      s.cheapShading = true;
      s.smallestScenery = 4;
      break;
    case 1:
      s.shadows = true;
      s.shadowMapSize = full.shadowMapSize / 2;
      s.shadowDistance = full.shadowDistance * 0.6f;
      s.particles = 0.5f;
      s.groundDetail = full.groundDetail * 0.6f;
      s.anisotropic = true;
      s.cheapShading = false;
      s.smallestScenery = 0;
      break;
    // Other numbers mean full quality. This branch writes every field the lower levels touch, so
    // nothing of them is left behind.
    default:
      s.shadows = true;
      s.shadowMapSize = full.shadowMapSize;
      s.shadowDistance = full.shadowDistance;
      s.particles = 1;
      s.groundDetail = full.groundDetail;
      s.anisotropic = true;
      s.cheapShading = false;
      s.smallestScenery = 0;
      break;
  }
}

}  // namespace vorn
