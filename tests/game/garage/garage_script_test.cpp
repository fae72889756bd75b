// The garage through the game binary, as a player would use it: coins, then rewarded ads, on the
// garage screen alone and as a screen of the hub.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "engine/store/temp_dir.h"

extern char** environ;

namespace vorn::testing {
namespace {

const std::string kScripts = std::string(VORN_SOURCE_DIR) + "/tests/game/garage/";
const std::string kGarageScene = "scenes/fixtures/garage_screen.json";

// Runs the game binary headless on `data` (no shell in between); its exit status, or -1.
int runScript(const TempDir& data, const std::string& scene, const std::string& script,
              const std::filesystem::path& output) {
  std::vector<std::string> all = {VORN_BINARY, "--headless", "--data-dir", data.path().string(),
                                  "--scene",   scene,        "--script",   kScripts + script};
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

TEST(GarageScript, BuysEveryKindOfItemAndFindsTheOwnedOnesOnTheNextVisit) {
  TempDir data, out;
  const auto log = out.path() / "game.out";
  ASSERT_EQ(runScript(data, kGarageScene, "shop_first_visit.script", log), 0) << readFile(log);
  ASSERT_EQ(runScript(data, kGarageScene, "shop_second_visit.script", log), 0) << readFile(log);
}

TEST(GarageScript, UnlocksEveryKindOfItemByRewardedAd) {
  TempDir data, out;
  const auto log = out.path() / "game.out";
  ASSERT_EQ(runScript(data, kGarageScene, "rewards.script", log), 0) << readFile(log);
}

TEST(GarageScript, IsAScreenOfTheHub) {
  TempDir data, out;
  const auto log = out.path() / "game.out";
  ASSERT_EQ(runScript(data, "MainMenuVorn1", "hub_garage.script", log), 0) << readFile(log);
}

}  // namespace
}  // namespace vorn::testing
