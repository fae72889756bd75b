/*
 * Runs one child process per vehicle and gathers their results into a single proof. start() fills
 * the parallel places, and each poll() reads the children's output, turns ended ones into runs and
 * launches the next vehicle in the freed place. When the count of runs reaches the total, poll()
 * builds the result once and removes the scratch folder. A run that cannot start is still counted,
 * as failed, so the total is reached all the same.
 */
#include "app/editor/proof_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/game_table.h"

extern char** environ;

namespace vorn {

namespace fs = std::filesystem;

ProofRunner::~ProofRunner() {
  cancel();
}

// Failing here leaves an earlier finished result in place, since it is dropped only after the
// folder and the binary have been checked.
bool ProofRunner::start(const ProofRequest& request, std::string* error) {
  cancel();
  request_ = request;
  if (request_.vehicles <= 0 || request_.vehicles > game::kVehicleCount)
    request_.vehicles = game::kVehicleCount;
  if (request_.parallel < 1) request_.parallel = 1;
  std::error_code ec;
  fs::create_directories(request_.scratch, ec);
  if (ec) {
    *error = "cannot make the folder " + request_.scratch.string() + " for the proof's runs (" +
             ec.message() + ")";
    return false;
  }
  if (!fs::is_regular_file(request_.game, ec)) {
    *error = "the game " + request_.game.string() + " cannot be run to prove the level";
    return false;
  }
  runs_.clear();
  result_.reset();
  next_ = 0;
  total_ = request_.vehicles;
  while (next_ < total_ && int(children_.size()) < request_.parallel) launch(next_++);
  return true;
}

// A failure to start is left in the child as text with pid -1; poll() takes that as ended and
// finish() records it as a failed run.
void ProofRunner::launch(int vehicle) {
  children_.push_back(std::make_unique<Child>());
  Child* c = children_.back().get();
  c->vehicle = vehicle;
  c->dataDir = request_.scratch / ("vehicle-" + std::to_string(vehicle + 1));
  std::error_code ec;
  fs::remove_all(c->dataDir, ec);
  fs::create_directories(c->dataDir, ec);
#ifdef __EMSCRIPTEN__
  // A page starts no processes: levels are proven by the desktop game.
  c->text = "a level is proven by the desktop game: the browser's cannot start the runs";
  c->eof = true;
#else
  int pipeFds[2];
  // Close-on-exec keeps these descriptors from leaking into the children; the copies made by dup2
  // below lack the flag, so the child still has its stdout and stderr.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    c->text = std::string("cannot start the run: ") + std::strerror(errno);
    c->eof = true;
    return;
  }
  // Every argument is a word of its own: no shell sees the level's name or the folders.
  std::vector<std::string> args = {request_.game.string(),
                                   "--headless",
                                   "--ads",
                                   "none",
                                   "--data-dir",
                                   c->dataDir.string(),
                                   "--assets",
                                   request_.assetDir.string(),
                                   "--autopilot",
                                   "--custom-level",
                                   request_.levelFile.string(),
                                   "--vehicle",
                                   std::to_string(vehicle + 1)};
  // These pointers lead into the strings of args, which must stay unchanged until the spawn has
  // returned.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const int rc = posix_spawn(&c->pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // End of file can arrive only because the parent has closed its own write end; with that still
  // open, poll() would wait for it for ever.
  c->out = pipeFds[0];
  ::fcntl(c->out, F_SETFL, O_NONBLOCK);
  // posix_spawn returns its error number instead of setting errno, and leaves the pid unspecified
  // on failure, so -1 is put back for poll() and cancel() to test.
  if (rc != 0) {
    c->pid = -1;
    c->text = std::string("cannot start the run: ") + std::strerror(rc);
  }
#endif
}

// The last "proof: " line that parses wins, so other output around it does no harm. In "ab\nproof:
// {}\n" the mark is at 3, the JSON starts at 10 (3 + 7) and ends before the newline at 12.
void ProofRunner::finish(Child& c, int status) {
  VehicleRun run;
  bool found = false;
  size_t at = 0;
  while ((at = c.text.find("proof: ", at)) != std::string::npos) {
    const size_t end = c.text.find('\n', at);
    if (std::optional<VehicleRun> r = vehicleRunFromJson(
            c.text.substr(at + 7, end == std::string::npos ? end : end - at - 7))) {
      run = *r;
      found = true;
    }
    at += 7;
  }
  if (!found) {
    run.vehicle = c.vehicle;
    run.end = RunEnd::Failed;
    // The run's own last line says what went wrong.
    std::string last = c.text;
    while (!last.empty() && last.back() == '\n') last.pop_back();
    // For "a\nb" the last newline is at 1, so the text from 2, "b", is kept; without a newline the
    // whole text is.
    last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
    run.message = last.empty() ? "the run ended with status " + std::to_string(status) : last;
  }
  runs_.push_back(run);
  std::error_code ec;
  fs::remove_all(c.dataDir, ec);
}

// Ended children are erased without advancing i, because the next one moves into that index. One
// launched here goes to the end of the list and is visited in the same pass.
ProofProgress ProofRunner::poll() {
  for (size_t i = 0; i < children_.size();) {
    Child& c = *children_[i];
    char buf[4096];
    while (c.out >= 0 && !c.eof) {
      // The pipe does not block: EAGAIN means nothing more for now, and the child is looked at
      // again on the next poll.
      const ssize_t n = ::read(c.out, buf, sizeof buf);
      if (n > 0) {
        // A run says little; a flood is cut, not kept.
        if (c.text.size() < (1u << 20)) c.text.append(buf, size_t(n));
      } else if (n == 0) {
        c.eof = true;
      } else {
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) c.eof = true;
        break;
      }
    }
    int status = 0;
    bool ended = c.pid < 0;
    // Reaping waits for end of file, so no output is lost. A child that has closed its output but
    // not yet exited stays in the list until a later poll.
    if (!ended && c.eof) ended = ::waitpid(c.pid, &status, WNOHANG) == c.pid;
    if (!ended) {
      ++i;
      continue;
    }
    if (c.out >= 0) ::close(c.out);
    // For a child that never started status is still 0. finish() has to come before the erase,
    // which destroys c.
    finish(c, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    children_.erase(children_.begin() + std::ptrdiff_t(i));
    if (next_ < total_) launch(next_++);
  }
  ProofProgress p{int(runs_.size()), total_, total_ > 0 && int(runs_.size()) == total_};
  // Runs end in any order, so they are sorted by vehicle first; the result_ test keeps later polls
  // from building the proof again.
  if (p.done && !result_) {
    ProofResult r;
    r.levelHash = request_.levelHash;
    r.runs = runs_;
    std::sort(r.runs.begin(), r.runs.end(),
              [](const VehicleRun& a, const VehicleRun& b) { return a.vehicle < b.vehicle; });
    completeProof(r, request_.coinCount, request_.boxCount);
    result_ = std::move(r);
    std::error_code ec;
    fs::remove_all(request_.scratch, ec);
  }
  return p;
}

bool ProofRunner::running() const {
  return total_ > 0 && int(runs_.size()) < total_;
}

// Kills and reaps what is still running, so unlike poll() it waits for those children to be gone.
// After a finished proof it leaves the result and the counts alone.
void ProofRunner::cancel() {
  for (auto& c : children_) {
    // The test is needed: kill() with -1 would signal every process the user may signal.
    if (c->pid > 0) {
      ::kill(c->pid, SIGKILL);
      ::waitpid(c->pid, nullptr, 0);
    }
    if (c->out >= 0) ::close(c->out);
    std::error_code ec;
    fs::remove_all(c->dataDir, ec);
  }
  children_.clear();
  // running() compares runs_ with total_, so it must be asked before either is cleared.
  if (running()) {
    total_ = 0;
    runs_.clear();
    std::error_code ec;
    fs::remove_all(request_.scratch, ec);
  }
}

}  // namespace vorn
