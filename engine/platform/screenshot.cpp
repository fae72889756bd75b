/*
 * Reads the drawn frame into one buffer, flips it into a second and has SDL_image write that one.
 * The file name helper is independent of it.
 */
#include "engine/platform/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/base/log.h"

namespace vorn {

bool saveBackBufferPng(const std::string& path, int w, int h) {
  if (w <= 0 || h <= 0) {
    Log::warning("screenshot " + path + ": the window has no pixels");
    return false;
  }
  size_t row = static_cast<size_t>(w) * 3;
  std::vector<unsigned char> gl(row * static_cast<size_t>(h)), png(gl.size());
  // By default GL pads rows to multiples of 4 bytes: 5 pixels take 15 bytes but would fill 16 and
  // overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, gl.data());
  // GL returns the bottom row first; with h = 3, output row 0 comes from row 2.
  for (int y = 0; y < h; ++y)
    std::copy_n(gl.data() + static_cast<size_t>(h - 1 - y) * row, row, png.data() + y * row);
  // The surface borrows png's memory, so png must live until the surface is freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(png.data(), w, h, 24, static_cast<int>(row),
                                                      SDL_PIXELFORMAT_RGB24);
  if (!s) {
    Log::warning("screenshot " + path + ": " + SDL_GetError());
    return false;
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    Log::warning("screenshot " + path + ": cannot write the file (" + IMG_GetError() + ")");
    return false;
  }
  return true;
}

std::string timestampedScreenshotName() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The remainder within the second, which tells apart shots taken in the same second.
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  char buf[64];
  std::snprintf(buf, sizeof buf, "vorn-%04d%02d%02d-%02d%02d%02d-%03d.png", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ms);
  return buf;
}

}  // namespace vorn
