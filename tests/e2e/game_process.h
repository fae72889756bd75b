// Runs the real vorn-offroad binary as a child process with its output captured, each run with
// a fresh save directory of its own.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace vorn::testing {

struct GameRun {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out, err;
};

// VORN_GAME_COMMAND, when set, is the command that starts the game in place of the built binary,
// as words split on blanks (the web build under Node: "node --no-experimental-fetch GAME.js").
inline std::vector<std::string> gameCommand() {
  std::vector<std::string> words;
  const char* command = std::getenv("VORN_GAME_COMMAND");
  if (!command || !*command) return {VORN_BINARY};
  std::string w;
  for (const char* c = command;; ++c) {
    if (*c == ' ' || *c == '\0') {
      if (!w.empty()) words.push_back(w);
      w.clear();
      if (*c == '\0') break;
    } else {
      w += *c;
    }
  }
  return words;
}

inline GameRun runBinary(const std::vector<std::string>& args) {
  TempDir io;
  const std::string outFile = (io.path() / "stdout").string();
  const std::string errFile = (io.path() / "stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<std::string> all = gameCommand();
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  GameRun run;
  int rc = posix_spawnp(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    ADD_FAILURE() << "cannot start " << all[0];
    return run;
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  run.out = readFile(outFile);
  run.err = readFile(errFile);
  return run;
}

// Sets an environment variable (or unsets it, for null) for the games started while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { had_ ? setenv(name_.c_str(), old_.c_str(), 1) : unsetenv(name_.c_str()); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};

// For a windowed game under the sanitizers: Mesa frees some of its memory only when its driver
// is unloaded, at exit, which the leak checker then reports without symbols; what such a test
// checks is the game's status and output, not Mesa's leaks.
inline std::string withoutLeakCheck() {
  const char* o = std::getenv("ASAN_OPTIONS");
  return std::string(o && *o ? std::string(o) + ":" : "") + "detect_leaks=0";
}

// A headless run in a fresh save directory; `script` (lines) is written to a file first.
class GameTest : public ::testing::Test {
 protected:
  GameRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--data-dir", (dir_.path() / "data").string()});
    return runBinary(args);
  }
  GameRun runScript(const std::string& lines, std::vector<std::string> more = {},
                    const std::string& scene = "scenes/fixtures/button_show.json") {
    writeFile(scriptPath(), lines);
    more.insert(more.begin(), {"--scene", scene, "--script", scriptPath()});
    return run(more);
  }
  std::string scriptPath() const { return (dir_.path() / "test.script").string(); }
  const std::filesystem::path& dir() const { return dir_.path(); }

 private:
  TempDir dir_;
};

inline size_t lineCount(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

}  // namespace vorn::testing
