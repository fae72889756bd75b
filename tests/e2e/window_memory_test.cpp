// The desktop window opens at the size the save store remembers (the player's last), and a size
// the store should not hold is ignored.
#include <gtest/gtest.h>

#include <fstream>

#include "game_process.h"

namespace vorn::testing {
namespace {

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Zero-filled, so a missing or empty screenshot reads as 0x0 and fails the size check rather
  // than comparing stray memory.
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  // PNG stores integers big-endian. After the 8-byte signature and the 8-byte length and type of
  // the first chunk, width sits at byte 16 and height at 20; bytes 0, 0, 3, 132 give 900.
  auto be = [&](int at) { return h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
  return {be(16), be(20)};
}

TEST_F(GameTest, TheWindowOpensAtTheRememberedSize) {
  if (std::getenv("VORN_GAME_COMMAND")) GTEST_SKIP() << "the browser's page fills its tab";
  const std::string data = (dir() / "data").string();
  const std::string sanitizer = withoutLeakCheck();
  ScopedEnv leaks("ASAN_OPTIONS", sanitizer.c_str());
  // Each call overwrites the script and runs the game anew on the same data directory, which
  // carries the size from one run to the next.
  auto windowed = [&](const std::string& lines) {
    writeFile(scriptPath(), lines);
    return runBinary({"--data-dir", data, "--ads", "none", "--scene",
                      "scenes/fixtures/button_show.json", "--script", scriptPath()});
  };
  // One bad dimension discards the pair: 100000x500 opens at 1280x720, not at height 500.
  const struct {
    int width, height;
    std::pair<int, int> opens;
  } cases[] = {{900, 500, {900, 500}}, {100000, 500, {1280, 720}}, {-5, 0, {1280, 720}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    GameRun left = windowed("set-pref WindowWidth " + std::to_string(c.width) +
                            "\nset-pref WindowHeight " + std::to_string(c.height) + "\n");
    // Status 3 skips the test instead of failing it, so machines without a display pass over it.
    if (left.status == 3) GTEST_SKIP() << "no window can be opened here: " << left.err;
    ASSERT_EQ(left.status, 0) << left.err;
    const std::filesystem::path shot = dir() / "shot.png";
    GameRun back = windowed("screenshot " + shot.string() + "\n");
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(pngSize(shot), c.opens);
  }
}

}  // namespace
}  // namespace vorn::testing
