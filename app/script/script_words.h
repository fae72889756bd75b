// The words of a script line: splitting, numbers, booleans, values and the two kinds of fault
// (a failed expectation, status 1; a bad command or argument, status 2).
#pragma once

#include <string>

namespace vorn::script {

[[noreturn]] void fail(const std::string& expected, const std::string& found);
[[noreturn]] void usage(const std::string& why);

std::string formatNumber(double d);
std::string trim(const std::string& s);
// Splits off the first word; `rest` keeps the remainder (leading blanks removed).
std::string word(std::string& rest);
// The same, a usage fault naming `what` when there is none.
std::string needWord(std::string& rest, const char* what);
double number(const std::string& w, const char* what);
int integer(const std::string& w, const char* what);
bool boolean(const std::string& w);

// A value: an integer, or a text in double quotes (\" and \\ escape).
struct Value {
  bool isText = false;
  int n = 0;
  std::string text;
};
Value parseValue(const std::string& s);
// TEXT arguments: the rest of the line; double quotes around it are optional.
std::string textArg(const std::string& rest);

}  // namespace vorn::script
