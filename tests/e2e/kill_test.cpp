// SIGKILL at random moments while the game earns, buys and finishes a level, and after each kill
// every write the game had made before it must be on disk: the store reopens without a warning,
// and each key holds the value it had when the kill's last finished script line ran, or one it
// took later in an uninterrupted run, never an older one, and a best time is kept only with its
// replay. VORN_KILLS sets the number of kills (200 by default), VORN_KILL_SEED the moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/game_session.h"
#include "app/script/script_runner.h"
#include "app/script_wiring.h"
#include "content/drive/ghost.h"
#include "content/drive/replay_file.h"
#include "engine/base/log.h"
#include "support/temp_dir.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* kScript = VORN_SOURCE_DIR "/tests/e2e/scripts/kill_session.script";

long envNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && v[0] ? std::strtol(v, nullptr, 10) : fallback;
}

void writeAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\n') c = ' ';  // the dump's only raw newlines are between entries
  return s;
}

// The child: plays the session, telling the parent before each line "L n" (lines before n have
// run), with the store as it stands when `withStore`; "E status" at the end. Never returns.
[[noreturn]] void playChild(const fs::path& dataDir, int fd, bool withStore) {
  Log::setConsole(false);
  int status = 3;
  try {
    SessionOptions so;
    so.dataDir = dataDir;
    GameSession session(so);
    if (session.start("MainMenuVorn1")) {
      session.frame();
      LogCapture capture;
      ScriptHost host(session.runtime(), session.store(), capture,
                      [&session](double dt) { return session.frame(dt); });
      connectScriptHost(host, session);
      host.echo = [&](size_t n, const std::string&) {
        std::string mark = "L ";
        mark += std::to_string(n);
        if (withStore) {
          mark += ' ';
          mark += oneLine(session.store().dumpJson());
        }
        mark += '\n';
        writeAll(fd, mark);
      };
      status = ScriptRunner(host).runFile(kScript);
      if (withStore) writeAll(fd, "L end " + oneLine(session.store().dumpJson()) + "\n");
    }
  } catch (...) {
  }
  writeAll(fd, "E " + std::to_string(status) + "\n");
  ::_exit(status);
}

struct Child {
  pid_t pid = -1;
  int fd = -1;
};

Child startChild(const fs::path& dataDir, bool withStore) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    playChild(dataDir, fds[1], withStore);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

// The child's reports, a line at a time, as they arrive.
class Reports {
 public:
  explicit Reports(int fd) : fd_(fd) {}
  ~Reports() { ::close(fd_); }
  // Blocks for the next line; false at the end.
  bool next(std::string& line) {
    for (;;) {
      if (size_t nl = buffer_.find('\n'); nl != std::string::npos) {
        line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return true;
      }
      char chunk[4096];
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

 private:
  int fd_;
  std::string buffer_;
};

// The uninterrupted run: the store before each script line, in order, and how long each line
// took (the span from its mark to the next).
struct Reference {
  std::vector<std::string> marks;  // "start", "3", ..., "end"
  std::vector<json> stores;
  std::vector<Clock::duration> spans;
};

Reference referenceRun(const fs::path& dataDir) {
  Reference ref;
  ref.marks.push_back("start");  // nothing acknowledged yet: the store may not even exist
  ref.stores.push_back(json::object());
  auto last = Clock::now();
  Child c = startChild(dataDir, true);
  {
    Reports reports(c.fd);
    for (std::string l; reports.next(l);) {
      if (l.rfind("L ", 0) != 0) continue;
      const auto now = Clock::now();
      ref.spans.push_back(now - last);
      last = now;
      const size_t space = l.find(' ', 2);
      ref.marks.push_back(l.substr(2, space - 2));
      ref.stores.push_back(json::parse(l.substr(space + 1)));
    }
  }
  int status = 0;
  ::waitpid(c.pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session script failed";
  return ref;
}

json valueOf(const json& store, const std::string& key) {
  return store.contains(key) ? store[key] : json("absent");
}

TEST(KillTest, EveryWriteBeforeASigkillIsOnDisk) {
  const long kills = envNumber("VORN_KILLS", 200);
  const auto seed = static_cast<unsigned>(envNumber("VORN_KILL_SEED", 20261224));
  TempDir tmp;
  const Reference ref = referenceRun(tmp.path() / "reference");
  ASSERT_GT(ref.stores.size(), 20u);

  // Each kill picks a line, waits for the child to start it, then lets it run a random part of
  // that line's time in the uninterrupted run: the moments spread over every line, whatever the
  // machine's speed.
  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> line(0, ref.marks.size() - 2);
  long killed = 0, finished = 0, checked = 0, bestTimes = 0;
  std::map<std::string, int> killedAt;  // how many kills fell before each line
  for (long run = 0; killed < kills && run < 3 * kills; ++run) {
    const fs::path dir = tmp.path() / "run";
    fs::remove_all(dir);
    const size_t target = line(random);
    const auto span = std::min<Clock::duration>(ref.spans[target], std::chrono::milliseconds(200));
    const auto delay = std::uniform_int_distribution<long>(
        0, std::chrono::duration_cast<std::chrono::microseconds>(span).count())(random);
    Child c = startChild(dir, false);
    std::vector<std::string> lines;
    int status = 0;
    {
      Reports reports(c.fd);
      for (std::string l; target > 0 && reports.next(l);) {
        lines.push_back(l);
        if (l == "L " + ref.marks[target]) break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(delay));
      ::kill(c.pid, SIGKILL);
      ::waitpid(c.pid, &status, 0);
      for (std::string l; reports.next(l);) lines.push_back(l);
    }
    const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    killed += wasKilled;
    finished += !wasKilled;

    // The last line the child started: everything before it had returned.
    size_t acknowledged = 0;
    for (const std::string& l : lines)
      if (l.rfind("L ", 0) == 0)
        for (size_t i = acknowledged; i < ref.marks.size(); ++i)
          if (ref.marks[i] == l.substr(2)) {
            acknowledged = i;
            break;
          }
    if (!lines.empty() && lines.back().rfind("E ", 0) == 0) acknowledged = ref.marks.size() - 1;
    ++killedAt[ref.marks[acknowledged]];
    SCOPED_TRACE("run " + std::to_string(run) + ", killed before line " + ref.marks[acknowledged]);

    if (!fs::exists(dir / "prefs.sqlite")) continue;  // killed before the store was made
    LogCapture log;
    std::unique_ptr<PrefStore> store = PrefStore::open(dir);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    const json now = json::parse(store->dumpJson());
    store.reset();
    // A best time is kept only with the best run that made it (the ghost).
    if (now.contains("BestTime0")) {
      std::string error;
      EXPECT_TRUE(readReplay((dir / "replays" / bestRunFileName(0)).string(), &error))
          << "a best time without its replay: " << error;
      ++bestTimes;
    }
    std::vector<std::string> keys;
    for (auto& [k, v] : ref.stores.back().items()) keys.push_back(k);
    for (auto& [k, v] : now.items()) keys.push_back(k);
    for (const std::string& key : keys) {
      bool fine = false;
      for (size_t j = acknowledged; j < ref.stores.size() && !fine; ++j)
        fine = valueOf(ref.stores[j], key) == valueOf(now, key);
      EXPECT_TRUE(fine) << key << " is " << valueOf(now, key) << ", was "
                        << valueOf(ref.stores[acknowledged], key) << " when acknowledged";
      ++checked;
    }
  }
  EXPECT_GE(killed, kills);
  std::printf(
      "kills: %ld (runs that finished first: %ld), values checked: %ld, best times kept with "
      "their replay: %ld, lines hit: %zu of %zu, seed %u\n",
      killed, finished, checked, bestTimes, killedAt.size(), ref.marks.size(), seed);
}

}  // namespace
}  // namespace vorn::testing
