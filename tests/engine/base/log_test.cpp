// The debug log: captures see every line written while they live, from any thread, and the log
// file gets each line with its level.
#include "engine/base/log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace vorn {
namespace {

TEST(Log, CaptureSeesLinesFromAnyThreadWhileItLives) {
  Log::setConsole(false);
  Log::info("before the capture");
  std::vector<std::string> lines;
  {
    LogCapture capture;
    Log::info("Bridge");
    std::thread([] { Log::warning("from the SDK thread"); }).join();
    Log::error("kkk");
    lines = capture.lines();
    EXPECT_TRUE(capture.contains("SDK thread"));
    EXPECT_FALSE(capture.contains("before"));
    capture.clear();
    EXPECT_FALSE(capture.contains("Bridge"));
  }
  Log::info("after the capture");  // must not reach the freed capture
  Log::setConsole(true);
  EXPECT_EQ(lines, std::vector<std::string>({"Bridge", "from the SDK thread", "kkk"}));
}

TEST(Log, FileGetsEveryLineWithItsLevel) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vorn-log-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  std::filesystem::path file = std::filesystem::path(pattern) / "debug.log";
  Log::setConsole(false);
  ASSERT_TRUE(Log::openFile(file.string()));
  Log::info("LLLL");
  Log::warning("index 12 is out of range");
  Log::closeFile();
  Log::info("not in the file");
  Log::setConsole(true);

  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "LLLL\nwarning: index 12 is out of range\n");
  std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace vorn
