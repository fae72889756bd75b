// What a text label draws in its box: the text and pixel size after its overflow rule. Shared by
// the renderer and the layout checks, so that what is checked is what shows.
//
// Overflow rules (TextLabel::overflow):
//   "wrap" (the default): the text as set, broken into lines at the box's width when too long;
//   "shrink": one line, the size stepped down until the text fits the box (never below half the
//             size), then cut like "ellipsis" if it still does not fit;
//   "ellipsis": one line at its size, cut at the end with "…" until it fits.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorn::render {

struct TextSize {
  int width = 0, height = 0;  // pixels of one line
};
using MeasureText = std::function<TextSize(const std::string& text, int pixelSize)>;

struct FittedText {
  std::string text;
  int pixelSize = 0;
  bool oneLine = false;  // drawn without wrapping
};

FittedText fitText(const std::string& text, int pixelSize, std::string_view overflow, float width,
                   float height, const MeasureText& measure);

}  // namespace vorn::render
