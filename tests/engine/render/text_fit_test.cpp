// A label's overflow rules on a font whose every character is half the pixel size wide and whose
// lines are the pixel size tall: wrap leaves the text alone, shrink steps the size down (never
// below half), ellipsis cuts whole characters.
#include "engine/render/text_fit.h"

#include <gtest/gtest.h>

namespace vorn::render {
namespace {

TextSize halfWidthFont(const std::string& text, int px) {
  int chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  return {chars * px / 2, px};
}

TEST(TextFitTest, EachOverflowRuleKeepsTheTextInItsBox) {
  struct Case {
    const char* name;
    std::string text;
    int px;
    const char* overflow;
    float width, height;
    std::string wantText;
    int wantPx;
    bool oneLine;
  };
  const Case cases[] = {
      {"wrap leaves it to the line breaks", "abcdefghij", 20, "wrap", 50, 40, "abcdefghij", 20,
       false},
      {"shrink: fits already", "abcd", 20, "shrink", 100, 40, "abcd", 20, true},
      {"shrink to the width", "abcdefghij", 20, "shrink", 60, 40, "abcdefghij", 12, true},
      {"shrink to the height", "ab", 40, "shrink", 400, 30, "ab", 30, true},
      {"shrink stops at half, then cuts", "abcdefghijklmnopqrst", 20, "shrink", 60, 40,
       "abcdefghijk\xE2\x80\xA6", 10, true},
      {"ellipsis at its own size, no blank before it", "Player Name Long", 20, "ellipsis", 80, 40,
       "Player\xE2\x80\xA6", 20, true},
      {"ellipsis never splits a character", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 20,
       "ellipsis", 40, 40, "\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x80\xA6", 20, true},
      {"empty text", "", 20, "ellipsis", 10, 10, "", 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FittedText f = fitText(c.text, c.px, c.overflow, c.width, c.height, halfWidthFont);
    EXPECT_EQ(f.text, c.wantText);
    EXPECT_EQ(f.pixelSize, c.wantPx);
    EXPECT_EQ(f.oneLine, c.oneLine);
  }
}

}  // namespace
}  // namespace vorn::render
