// A write is on disk when the call returns: a process killed right after it loses nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/store/pref_store.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

// Forks a child that opens the store, runs `write` on it, reports over a pipe and then waits to
// be killed; the parent kills it with SIGKILL as soon as the report arrives. Returns whether the
// child got that far.
template <class Write>
bool writeThenGetKilled(const std::filesystem::path& dir, Write write) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    char done = 'w';
    try {
      auto store = PrefStore::open(dir);
      write(*store);
    } catch (...) {
      done = 'x';
    }
    [[maybe_unused]] ssize_t n = ::write(fds[1], &done, 1);
    for (;;) ::pause();  // never closes the store: no destructor, no final checkpoint
  }
  ::close(fds[1]);
  char report = 0;
  const bool reported = child > 0 && ::read(fds[0], &report, 1) == 1 && report == 'w';
  ::close(fds[0]);
  if (child > 0) {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }
  return reported;
}

TEST(PrefStoreKill, EveryReturnedWriteSurvivesASigkill) {
  testing::TempDir tmp;
  for (int round = 0; round < 8; ++round) {
    ASSERT_TRUE(writeThenGetKilled(
        tmp.path(),
        [round](PrefStore& store) {
          store.setInt("TotalCash", 300 + round);  // overwrites the previous round's value
          store.setInt("Level" + std::to_string(round), 1);
          store.setString("name", "Player " + std::to_string(round));
        }))
        << "round " << round;
  }
  auto store = PrefStore::open(tmp.path());
  EXPECT_EQ(store->getInt("TotalCash"), 307);
  EXPECT_EQ(store->getString("name"), "Player 7");
  for (int level = 0; level < 8; ++level)
    EXPECT_EQ(store->getInt("Level" + std::to_string(level)), 1) << "Level" << level;
}

}  // namespace
}  // namespace vorn
