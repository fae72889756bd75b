// The automation script's commands as one table: each command's name, its synopsis and help line
// (what --help-script and the README list), and the function that runs it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vorn {

struct ScriptHost;
class DriveCommands;
class Runtime;

// One line being run: the command word, the rest of the line ({REF} already substituted) and
// what a command may use.
struct ScriptCall {
  ScriptHost& host;
  Runtime& rt;
  DriveCommands& drive;
  std::function<bool(double seconds)> advance;  // lets time run as `wait` does
  std::string cmd;
  std::string rest;
};

struct ScriptCommand {
  std::string name;
  std::string synopsis;  // "wait SECONDS"
  std::string help;      // may be empty
  void (*run)(ScriptCall&);
};

// Every command, in the order the help lists them.
const std::vector<ScriptCommand>& scriptCommands();
// Null for an unknown command.
const ScriptCommand* findScriptCommand(const std::string& name);
// The command list as --help-script prints it and the README shows it: one command a line,
// indented four blanks, help from column 33.
std::string scriptCommandList();

}  // namespace vorn
