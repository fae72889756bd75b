/*
 * Turns script input into bounded values: a SECONDS word becomes a range-checked double, and a
 * script file becomes a list of lines after a size-capped read. A bad word throws, while a bad
 * file returns false with the reason in `error`.
 */
#include "app/script/script_limits.h"

#include <charconv>
#include <cmath>

#include "app/script/ref.h"
#include "engine/base/bounded_file.h"

namespace vorn {

namespace {
// Scripts are hand-written lists of commands; a megabyte is thousands of lines.
constexpr size_t kMaxScriptBytes = 1u << 20;
}  // namespace

double scriptSeconds(const std::string& word, const char* command) {
  double d = 0;
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), d);
  // from_chars stops at the first character it cannot use, so the pointer check is what refuses
  // "5s"; it also parses "inf" and "nan", which isfinite refuses.
  if (ec != std::errc() || p != word.data() + word.size() || !std::isfinite(d) || d < 0 ||
      d > kMaxScriptSeconds)
    throw ScriptError{2, std::string(command) + " takes a number of seconds from 0 to " +
                             std::to_string(static_cast<long>(kMaxScriptSeconds)) + ", found \"" +
                             word + "\""};
  return d;
}

bool readScriptLines(const std::string& path, std::vector<std::string>& lines, std::string& error) {
  BoundedRead in = readBoundedFile(path, kMaxScriptBytes);
  if (!in.ok) {
    error = in.error;
    return false;
  }
  lines.clear();
  size_t start = 0;
  while (start < in.bytes.size()) {
    size_t end = in.bytes.find('\n', start);
    if (end == std::string::npos) end = in.bytes.size();
    lines.push_back(in.bytes.substr(start, end - start));
    // "a\n\nb\n" gives "a", "", "b": blank lines keep their place, so an index still matches its
    // line in the file.
    start = end + 1;
  }
  return true;
}

}  // namespace vorn
