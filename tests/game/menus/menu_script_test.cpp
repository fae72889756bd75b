// The menus end to end through the game binary: a first run from the splash to the first level,
// then a second run on the same save.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "menu_fixture.h"

extern char** environ;

namespace vorn::testing {
namespace {

const std::string kScripts = std::string(VORN_SOURCE_DIR) + "/tests/game/menus/";

// Runs the game binary headless (no shell in between); its exit status, or -1.
int runGame(const std::vector<std::string>& args, const std::filesystem::path& output) {
  std::vector<std::string> all = {VORN_BINARY, "--headless"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(MenuScript, FirstRunReachesTheFirstLevelAndTheSecondRunRemembersThePlayer) {
  TempDir data, out;
  StubGameplayAssets assets;
  const auto log = out.path() / "game.out";
  const std::vector<std::string> common = {"--data-dir", data.path().string(), "--assets",
                                           assets.path().string()};
  auto withScript = [&](const char* script) {
    auto args = common;
    args.push_back("--script");
    args.push_back(kScripts + script);
    return args;
  };
  ASSERT_EQ(runGame(withScript("first_run.script"), log), 0) << readFile(log);
  ASSERT_EQ(runGame(withScript("second_run.script"), log), 0) << readFile(log);
}

}  // namespace
}  // namespace vorn::testing
