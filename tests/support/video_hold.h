// Mesa releases some of its driver's memory only by unloading the driver, which happens when the
// last window closes the display or the GL library; the leak checker then sees that memory as
// leaked with no symbols. A video and a GL library reference held for the whole test program
// keep the driver loaded, so the leak report shows only leaks of ours.
#pragma once

#include <SDL2/SDL.h>

namespace vorn::testing {

inline void holdVideoForTheProgram() {
  static const bool held =
      SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  (void)held;
}

}  // namespace vorn::testing
