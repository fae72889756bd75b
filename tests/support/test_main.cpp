#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Without a display the window tests draw on SDL's offscreen driver, which the game takes only
  // when asked for by name; the games the tests start inherit the choice.
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x && *x) && !(wayland && *wayland)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
