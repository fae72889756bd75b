/*
 * Turns the stored window size and fullscreen flag into window options, and writes later changes
 * back through a callback that holds the store by reference, so the store must outlive the
 * options.
 */
#include "app/window_memory.h"

#include "core/save_keys.h"

namespace vorn {
namespace {

constexpr int kSmallest = 320, kLargest = 16384;

bool plausible(int points) {
  return points >= kSmallest && points <= kLargest;
}

}  // namespace

WindowOptions rememberedWindow(PrefStore& store, const std::filesystem::path& saveDir) {
  WindowOptions o;
  const int w = store.getInt(keys::WindowWidth), h = store.getInt(keys::WindowHeight);
  // Width and height count only as a pair: 1920 by 200 leaves both defaults.
  if (plausible(w) && plausible(h)) {
    o.width = w;
    o.height = h;
  }
  o.fullscreen = store.getInt(keys::WindowFullscreen) == 1;
  o.screenshotDir = (saveDir / "screenshots").string();
  o.placementChanged = [&store](const WindowPlacement& p) {
    if (plausible(p.width) && plausible(p.height)) {
      store.setInt(keys::WindowWidth, p.width);
      store.setInt(keys::WindowHeight, p.height);
    }
    store.setInt(keys::WindowFullscreen, p.fullscreen ? 1 : 0);
  };
  return o;
}

}  // namespace vorn
