/*
 * Sends each line to stderr, an open file and the registered sinks, all kept in one process-wide
 * registry. Writing holds the registry's mutex throughout, so lines from several threads come out
 * whole and in the same order everywhere. That mutex is not recursive: a sink must not call back
 * into Log. LogCapture is a sink with a second mutex for its own lines, taken after the
 * registry's.
 */
#include "engine/base/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace vorn {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int next = 1;
  bool console = true;
  std::FILE* file = nullptr;
};

// Built on first use, so logging works even during static initialization.
Registry& registry() {
  static Registry r;
  return r;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    default:
      return "";
  }
}

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (r.console) {
    // The precision bounds the read, since a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
  }
  if (r.file) {
    std::fprintf(r.file, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
    // Flushed per line, so a later crash does not lose it.
    std::fflush(r.file);
  }
  for (auto& [id, sink] : r.sinks) sink(level, line);
}

int Log::addSink(Sink sink) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  int id = r.next++;
  r.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::removeSink(int id) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.sinks.erase(id);
}

void Log::setConsole(bool on) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.console = on;
}

bool Log::openFile(const std::string& path) {
  // A new log is private to the player whatever the umask (it may quote their saves); one that
  // exists keeps the mode its owner gave it.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // O_EXCL succeeds only for a file created here, so fchmod never alters an existing one.
  if (fd >= 0)
    ::fchmod(fd, 0600);
  else if (errno == EEXIST)
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  std::FILE* f = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
  // A failed fdopen leaves the descriptor open.
  if (!f && fd >= 0) ::close(fd);
  if (!f) {
    std::fprintf(stderr, "error: cannot open log file %s\n", path.c_str());
    return false;
  }
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // Reached only once the new file is open; a failure keeps the old log.
  if (r.file) std::fclose(r.file);
  r.file = f;
  return true;
}

void Log::closeFile() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (r.file) std::fclose(r.file);
  r.file = nullptr;
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

LogCapture::LogCapture() : state_(new State) {
  State* s = state_;
  sink_ = Log::addSink([s](LogLevel, std::string_view line) {
    std::lock_guard lock(s->mutex);
    s->lines.emplace_back(line);
  });
}

LogCapture::~LogCapture() {
  // Waits for any write in progress, so no sink call can still use the state deleted next.
  Log::removeSink(sink_);
  delete state_;
}

bool LogCapture::contains(std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  for (const auto& l : state_->lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

void LogCapture::clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace vorn
