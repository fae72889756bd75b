// The desktop window remembered between runs: it opens at the size and fullscreen state the
// player left it in (kept in the save store), and F12 puts its screenshots beside the saves.
#pragma once

#include <filesystem>

#include "engine/platform/window.h"
#include "engine/store/pref_store.h"

namespace vorn {

// The window options for this start: the stored placement (sizes outside 320 to 16384 points
// read as the default) and a placementChanged that stores every change; screenshots go to
// `saveDir`/screenshots.
WindowOptions rememberedWindow(PrefStore& store, const std::filesystem::path& saveDir);

}  // namespace vorn
