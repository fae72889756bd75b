// The device backends of a build made without a window or an audio device (the WebAssembly
// build run under Node): no window can be opened and sound goes to the null backend, so the game
// runs headless only, exactly as a desktop build with --headless.
#include "engine/platform/audio_backend.h"
#include "engine/platform/window.h"

namespace vorn {

std::unique_ptr<GameWindow> GameWindow::open(Runtime&, const WindowOptions&, std::string* error) {
  if (error) *error = "this build has no window";
  return nullptr;
}

// Never called: open() gives no window to call them on.
GameWindow::~GameWindow() = default;
bool GameWindow::pumpEvents() {
  return false;
}
void GameWindow::render() {}
bool GameWindow::screenshot(const std::string&) {
  return false;
}
void GameWindow::toggleFullscreen() {}
void GameWindow::setSize(int, int) {}
void GameWindow::setGraphicsQuality(std::function<int()>) {}
void GameWindow::drawableSize(int* width, int* height) const {
  *width = *height = 0;
}
render::FrameStats GameWindow::lastFrameStats() const {
  return {};
}
render::RenderSettings& GameWindow::renderSettings() {
  static render::RenderSettings settings;
  return settings;
}

std::unique_ptr<AudioBackend> createAudioBackend(Runtime&) {
  return std::make_unique<NullAudioBackend>();
}

bool audioDeviceOpen(const AudioBackend*) {
  return false;
}

}  // namespace vorn
