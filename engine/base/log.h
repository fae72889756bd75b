// The runtime's debug log: one line per call, fanned out to the console, an optional file and
// any capture sinks (the automation script's expect-log and the tests read those).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  // Writes one line. Safe from any thread; sinks run under a lock, in the caller's thread.
  static void write(LogLevel level, std::string_view line);
  static void info(std::string_view line) { write(LogLevel::Info, line); }
  static void warning(std::string_view line) { write(LogLevel::Warning, line); }
  static void error(std::string_view line) { write(LogLevel::Error, line); }

  // Returns an id for removeSink. The console sink is on by default.
  static int addSink(Sink sink);
  static void removeSink(int id);
  static void setConsole(bool on);
  // Appends every line to `path`; false (and one console line) when it cannot be opened.
  static bool openFile(const std::string& path);
  static void closeFile();
};

// Records every line while it lives; used by the script runner and tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool contains(std::string_view text) const;  // some line contains text
  std::vector<std::string> lines() const;
  void clear();

 private:
  struct State;
  State* state_;
  int sink_;
};

}  // namespace vorn
