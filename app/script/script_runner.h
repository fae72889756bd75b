// The automation script: drives the game like a player and checks what it shows. One command a
// line; see the README for the command list. Exit status: 0 all lines ran, 1 an expectation
// failed or the game quit before the last line (unless expect-quit says it should), 2 a bad
// command, value or REF, or a script file that cannot be read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/script/drive_commands.h"
#include "engine/base/log.h"
#include "engine/scene/runtime.h"
#include "engine/store/pref_store.h"

namespace vorn {

class EditorSession;

struct ScriptHost {
  ScriptHost(Runtime& rt, PrefStore& prefs, const LogCapture& lines,
             std::function<bool(double)> runFrame)
      : runtime(rt), store(prefs), log(lines), frame(std::move(runFrame)) {}

  Runtime& runtime;
  PrefStore& store;
  const LogCapture& log;
  // Runs one frame of 1/60 s (headless) or one real frame; false once the game has quit.
  std::function<bool(double seconds)> frame;
  // Windowed runs only; empty in headless runs.
  std::function<bool(const std::string& png)> screenshot;
  // The simulated ad SDK's state and commands (filled by the app).
  std::function<std::string()> adOnShow;                                // none|interstitial|...
  std::function<std::string(const std::string& position)> bannerState;  // none|shown|hidden
  std::function<bool(bool earn)> adCommand;                             // false: no ad on show
  // Puts the active player vehicle at a pose; false when there is no active vehicle.
  std::function<bool(Vec3, Quat)> warpVehicle;
  // Turns the autopilot on or off for the running level; false when no level is running.
  std::function<bool(bool on)> autopilot;
  // True once the running level's finish has been reached.
  std::function<bool()> levelFinished;
  // The level editor's state (the editor commands); null where the game gives none.
  EditorSession* editor = nullptr;
  // The game's own binary, which proves levels in child processes.
  std::string gameBinary;
  // Told each line before it runs (the demo shows its progress this way); may be empty.
  std::function<void(size_t lineNumber, const std::string& line)> echo;
};

class ScriptRunner {
 public:
  explicit ScriptRunner(ScriptHost& host) : host_(host) {}
  // Runs every line; prints the failing line to stderr. Returns the exit status.
  int runFile(const std::string& path);
  int runLines(const std::vector<std::string>& lines, const std::string& name);

 private:
  void execute(const std::string& line);
  bool advance(double seconds);
  std::string substitute(const std::string& text);

  ScriptHost& host_;
  DriveCommands drive_;  // press, release, autopilot
  bool quit_ = false;
  bool quitExpected_ = false;  // an expect-quit line has seen the quit
};

}  // namespace vorn
