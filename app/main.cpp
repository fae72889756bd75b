/*
 * Turns the program's arguments into options and runs the game with them; arguments that do not
 * parse give exit status 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vorn::ParseResult parsed = vorn::parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vorn-offroad: %s\n", parsed.error.c_str());
    return 2;
  }
  return vorn::runGame(parsed.options);
}
