#include "engine/render/text_fit.h"

#include <algorithm>
#include <cmath>

namespace vorn::render {
namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026

bool fits(const TextSize& s, float width, float height) {
  return static_cast<float>(s.width) <= width && static_cast<float>(s.height) <= height;
}

// Drops the last character (never half of one) until the rest and the ellipsis fit.
std::string cutToFit(const std::string& text, int px, float width, float height,
                     const MeasureText& measure) {
  if (fits(measure(text, px), width, height)) return text;
  std::string head = text;
  while (!head.empty()) {
    while (!head.empty() && (static_cast<unsigned char>(head.back()) & 0xC0) == 0x80)
      head.pop_back();
    if (!head.empty()) head.pop_back();
    while (!head.empty() && head.back() == ' ') head.pop_back();
    std::string cut = head + kEllipsis;
    if (fits(measure(cut, px), width, height)) return cut;
  }
  return kEllipsis;
}

}  // namespace

FittedText fitText(const std::string& text, int pixelSize, std::string_view overflow, float width,
                   float height, const MeasureText& measure) {
  FittedText out{text, pixelSize, false};
  if (text.empty() || (overflow != "shrink" && overflow != "ellipsis")) return out;
  out.oneLine = true;
  if (overflow == "shrink") {
    const int smallest = std::max(1, pixelSize / 2);
    int px = pixelSize;
    TextSize s = measure(text, px);
    // Straight to about the right size, then down a step at a time: text width and line height
    // grow nearly in proportion to the size.
    if (!fits(s, width, height) && s.width > 0 && s.height > 0) {
      const float k =
          std::min(width / static_cast<float>(s.width), height / static_cast<float>(s.height));
      px = std::clamp(static_cast<int>(std::floor(static_cast<float>(px) * k)), smallest, px);
      s = measure(text, px);
    }
    while (!fits(s, width, height) && px > smallest) s = measure(text, --px);
    out.pixelSize = px;
  }
  out.text = cutToFit(text, out.pixelSize, width, height, measure);
  return out;
}

}  // namespace vorn::render
