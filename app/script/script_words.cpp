/*
 * Takes a script line apart and raises its two kinds of fault. A command peels words off the front
 * of one `rest` string with needWord, converts them with number, integer or boolean, and reads a
 * remainder whole through parseValue or textArg. Faults leave as ScriptError, so a value that is
 * returned needs no further check.
 */
#include "app/script/script_words.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "app/script/ref.h"

namespace vorn::script {

void fail(const std::string& expected, const std::string& found) {
  throw ScriptError{1, "expected " + expected + ", found " + found};
}

// Declared [[noreturn]] in the header, which is why boolean may end on this call.
void usage(const std::string& why) {
  throw ScriptError{2, why};
}

std::string formatNumber(double d) {
  // 2.0 prints as "2" and 2.5 as "2.5"; from 1e15 upwards the stream takes over.
  if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  std::ostringstream o;
  o << d;
  return o.str();
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::string word(std::string& rest) {
  rest = trim(rest);
  size_t sp = rest.find_first_of(" \t");
  // With no blank left, sp is npos: substr takes the whole string and `rest` becomes empty.
  std::string w = rest.substr(0, sp);
  rest = sp == std::string::npos ? "" : trim(rest.substr(sp));
  return w;
}

std::string needWord(std::string& rest, const char* what) {
  std::string w = word(rest);
  if (w.empty()) usage(std::string("missing ") + what);
  return w;
}

double number(const std::string& w, const char* what) {
  double d = 0;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), d);
  if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(d))
    usage(std::string("expected ") + what + ", found \"" + w + "\"");
  return d;
}

int integer(const std::string& w, const char* what) {
  int n = 0;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
  // Refuses trailing characters, as in "3x", and numbers outside the range of int.
  if (ec != std::errc() || p != w.data() + w.size())
    usage(std::string("expected ") + what + ", found \"" + w + "\"");
  return n;
}

bool boolean(const std::string& w) {
  if (w == "true") return true;
  if (w == "false") return false;
  usage("expected true or false, found \"" + w + "\"");
}

Value parseValue(const std::string& s) {
  Value v;
  if (!s.empty() && s.front() == '"') {
    if (s.size() < 2 || s.back() != '"') usage("unterminated text: " + s);
    v.isText = true;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
      // The second test stops an escape from reaching the closing quote.
      if (s[i] == '\\' && i + 2 < s.size()) ++i;
      v.text += s[i];
    }
    return v;
  }
  v.n = integer(s, "an integer or a text in double quotes");
  return v;
}

std::string textArg(const std::string& rest) {
  // A single quote character is too short to be a pair and is returned as plain text.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') return parseValue(rest).text;
  return rest;
}

}  // namespace vorn::script
