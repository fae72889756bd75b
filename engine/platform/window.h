// The player's window: an SDL2 window with an OpenGL 3.3 core context, the renderer, the UI and
// ad layers, and the input sources (mouse, touch, keyboard, gamepads, tilt, on-screen pedals).
//
//   std::string error;
//   auto window = GameWindow::open(runtime, WindowOptions{}, &error);
//   if (!window) { print error; exit status 3; }          // --headless still works without one
//   while (window->pumpEvents()) runtime.frame(measured seconds);
//
// open() installs the window as the runtime's renderer (render() runs in the frame's render slot)
// and adds a frame hook that hands the frame's input to Input and to the UI at the start of each
// frame. Touches, the UI-press flag and the vehicle controls are written only while the player's
// devices report something, so an automation script can drive Input between frames.
//
// Keys: F11 or Alt+Enter toggles fullscreen; F12 saves a screenshot into the options' folder;
// Escape (and the Android back key, a gamepad's B) is "back" (see UiRouter); arrows or WASD drive,
// space brakes. A gamepad drives with its right trigger (throttle), left trigger (brake) and left
// stick or d-pad (steering). While the game steers by tilt (Input::steerByTilt), a device
// accelerometer, if any, steers by tilting; without one, Q and E or a gamepad's right stick lean
// a stand-in device (TiltStandIn).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/gl_resources.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/runtime.h"

namespace vorn {

// The window's size (points, as last seen windowed) and whether it fills the screen.
struct WindowPlacement {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

struct WindowOptions {
  std::string title = "Vorn Offroad";
  int width = 1280, height = 720;  // window points
  bool fullscreen = false;
  // Where F12 puts its pictures (made when the first one is saved); empty: the current directory.
  std::string screenshotDir;
  // Told when the player resizes the window or switches fullscreen, once the events of a frame
  // are read, so that the next start can open the window as it was left.
  std::function<void(const WindowPlacement&)> placementChanged;
  bool vsync = true;         // a driver that refuses is not an error
  bool tiltSteering = true;  // use an accelerometer when the device has one
  std::string fontFile;      // empty: the system's DejaVu Sans
  // Multisampling of the picture (e.g. 4 on a GPU). Off by default: software GL (llvmpipe) draws
  // a level frame about 20x slower with 4 samples.
  int msaaSamples = 0;
  // Slow machines: no sun shadows and a quarter of the particles (also VORN_GRAPHICS=low).
  bool lowGraphics = false;
};

class GameWindow {
 public:
  // Null, with a one-line reason in `error`, when no window or no OpenGL 3.3 context can be had.
  static std::unique_ptr<GameWindow> open(Runtime& runtime, const WindowOptions& options,
                                          std::string* error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Reads the window's events. False once the player closed the window (or the app was told to
  // quit): the caller ends its loop.
  bool pumpEvents();
  // Draws the frame and shows it (the runtime calls this in its render slot).
  void render();
  // Draws the current frame again and writes it as a PNG without showing it; false with one log
  // line when the file cannot be written.
  bool screenshot(const std::string& pngPath);

  void toggleFullscreen();
  void setSize(int width, int height);               // window points
  void drawableSize(int* width, int* height) const;  // pixels (larger on high-DPI screens)
  render::FrameStats lastFrameStats() const;
  render::RenderSettings& renderSettings();
  // The player's graphics setting, asked before every drawn frame and applied when it changes:
  // 0 high (sun shadows, every particle), 1 medium (a smaller shadow map over a shorter distance,
  // half the particles), 2 low (no shadows, a quarter of the particles, the ground drawn with one
  // picture instead of its blend); anything else reads as high. Low graphics from the options or
  // VORN_GRAPHICS=low stay low whatever it answers. Null stops asking.
  void setGraphicsQuality(std::function<int()> quality);
  static void applyGraphicsQuality(render::RenderSettings& settings, int quality);

  struct State;

 private:
  GameWindow() = default;
  std::shared_ptr<State> state_;
};

}  // namespace vorn
