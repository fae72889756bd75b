/*
 * Runs a script line by line against the host and turns the outcome into an exit status. runLines
 * passes each line that is neither blank nor a # comment to execute, which finds the command by
 * its first word and runs it with the REFs filled in. Commands let time pass through advance,
 * which runs host frames and records a quit in quit_. That flag and quitExpected_ belong to the
 * runner, so a later runLines on the same runner still sees an earlier quit.
 */
#include "app/script/script_runner.h"

#include <cmath>
#include <cstdio>

#include "app/script/ref.h"
#include "app/script/script_commands.h"
#include "app/script/script_limits.h"
#include "app/script/script_words.h"

namespace vorn {

using namespace script;

namespace {
constexpr double kRunFrame = 1.0 / 60.0;
}  // namespace

int ScriptRunner::runFile(const std::string& path) {
  std::vector<std::string> lines;
  if (std::string error; !readScriptLines(path, lines, error)) {
    std::fprintf(stderr, "error: cannot read script %s: %s\n", path.c_str(), error.c_str());
    return 2;
  }
  return runLines(lines, path);
}

int ScriptRunner::runLines(const std::vector<std::string>& lines, const std::string& name) {
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = trim(lines[i]);
    if (line.empty() || line[0] == '#') continue;
    // Tested before a line runs, so a quit during the last line still ends with status 0.
    if (quit_) {
      // A quit the script did not ask for is a failure: the lines after it never ran.
      if (line == "expect-quit" && !quitExpected_) {
        quitExpected_ = true;
        continue;
      }
      std::fprintf(stderr, "%s:%zu: %s\n  %s\n", name.c_str(), i + 1, line.c_str(),
                   quitExpected_ ? "the game has quit: no line can run after expect-quit"
                                 : "the game quit before this line (put expect-quit where the "
                                   "quit is expected)");
      return quitExpected_ ? 2 : 1;
    }
    if (host_.echo) host_.echo(i + 1, line);
    try {
      execute(line);
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "%s:%zu: %s\n  %s\n", name.c_str(), i + 1, line.c_str(),
                   e.message.c_str());
      return e.status;
    }
    if (!host_.runtime.fatalError().empty()) {
      std::fprintf(stderr, "%s:%zu: %s\n  the game stopped: %s\n", name.c_str(), i + 1,
                   line.c_str(), host_.runtime.fatalError().c_str());
      return 2;
    }
  }
  return 0;
}

bool ScriptRunner::advance(double seconds) {
  // Rounds to whole frames: 0.5 s runs 30, while 0.008 s is 0.48 of a frame and runs none.
  long frames = std::lround(seconds / kRunFrame);
  for (long f = 0; f < frames && !quit_; ++f) {
    if (!host_.frame(kRunFrame)) quit_ = true;
    // Does not set quit_, so runLines can report the engine's own message instead of a quit.
    if (!host_.runtime.fatalError().empty()) return false;
  }
  return !quit_;
}

std::string ScriptRunner::substitute(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') {
      out += text[i];
      continue;
    }
    size_t close = text.find('}', i);
    if (close == std::string::npos) usage("unterminated {REF}");
    std::string ref = text.substr(i + 1, close - i - 1);
    RefValue v = resolveRef(host_.runtime, ref);
    if (v.number) {
      out += formatNumber(*v.number);
    } else if (v.text) {
      out += *v.text;
    } else {
      // Appended piece by piece: GCC 12 at -O2 warns falsely (-Wrestrict) on "{" + substr(...).
      std::string why = "{";
      why += ref;
      why += "} is not a number or a text";
      usage(why);
    }
    // The loop's ++i then passes the brace. Inserted text is not scanned again, so a value holding
    // { stays as it is.
    i = close;
  }
  return out;
}

void ScriptRunner::execute(const std::string& raw) {
  std::string rest = raw;
  std::string cmd = word(rest);
  const ScriptCommand* command = findScriptCommand(cmd);
  // Comes before substitute, so an unknown command is reported even when its REFs are bad too.
  if (!command) usage("unknown command \"" + cmd + "\"");
  ScriptCall call{host_, host_.runtime,   drive_, [this](double s) { return advance(s); },
                  cmd,   substitute(rest)};
  command->run(call);
}

}  // namespace vorn
