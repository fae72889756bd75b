// The editor session a game session makes: what a killed game left in custom/ (its proof's,
// test drive's and play's scratch folders) is swept at the next start, and nothing else is.
#include "app/editor/editor_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/game_session.h"
#include "support/temp_dir.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;

TEST(EditorSessionTest, TheScratchFoldersOfAGameNoLongerRunningAreSweptAtStart) {
  TempDir dir;
  const fs::path custom = dir.path() / "custom";
  // No process has a number this high (the kernel's limit is 2^22).
  const std::string dead = "99999999", live = std::to_string(::getpid());
  for (const std::string& f :
       {".proof-" + dead, ".drive-" + dead, ".check-" + dead + "-2", ".play-" + dead,
        ".proof-" + live, ".other-" + dead, std::string("My level")})
    fs::create_directories(custom / f / "level");
  SessionOptions o;
  o.dataDir = dir.path();
  GameSession session(o);
  EXPECT_EQ(EditorSession::current(), &session.editor());
  for (const std::string& f :
       {".proof-" + dead, ".drive-" + dead, ".check-" + dead + "-2", ".play-" + dead})
    EXPECT_FALSE(fs::exists(custom / f)) << f;
  for (const std::string& f : {".proof-" + live, ".other-" + dead, std::string("My level")})
    EXPECT_TRUE(fs::exists(custom / f)) << f;
}

}  // namespace
}  // namespace vorn::testing
