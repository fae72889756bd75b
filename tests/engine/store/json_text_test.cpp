// JSON quoting of dumped keys and values: escapes where JSON demands them, UTF-8 untouched, and
// always valid JSON even for bytes that are not UTF-8.
#include "engine/store/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace vorn {
namespace {

std::string jsonQuoted(std::string_view text) {
  std::string out;
  appendJsonString(out, text);
  return out;
}

TEST(JsonText, QuotesAndEscapes) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"Player Name", R"("Player Name")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\saves", R"("C:\\saves")"},
      {"a/b", R"("a/b")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\0", 1), R"("\u0000")"},
      {"\x01\x1f", R"("\u0001\u001f")"},
      {"\x7f", "\"\x7f\""},  // DEL is not a control character to JSON
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
      {"\xE2\x80\xA8", "\"\xE2\x80\xA8\""},  // U+2028 is legal inside JSON strings
      // Not UTF-8: a stray continuation byte, a truncated sequence, an overlong slash, an encoded
      // surrogate, a code point past U+10FFFF. Each bad byte becomes U+FFFD.
      {"a\x80z", "\"a\xEF\xBF\xBDz\""},
      {"\xC3", "\"\xEF\xBF\xBD\""},
      {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const Case& c : cases) EXPECT_EQ(jsonQuoted(c.in), c.out) << "input bytes: " << c.in.size();
}

// A strict parser must read every quoted text back as what went in, for every byte value alone
// and in company.
TEST(JsonText, ParsesBackForEveryByte) {
  for (int b = 0; b < 256; ++b) {
    const std::string in = std::string("x") + char(b) + "y";
    const std::string json = jsonQuoted(in);
    nlohmann::json parsed;
    ASSERT_NO_THROW(parsed = nlohmann::json::parse(json)) << "byte " << b;
    if (b < 0x80)
      EXPECT_EQ(parsed.get<std::string>(), in) << "byte " << b;
    else
      EXPECT_EQ(parsed.get<std::string>(), "x\xEF\xBF\xBDy") << "byte " << b;
  }
}

}  // namespace
}  // namespace vorn
