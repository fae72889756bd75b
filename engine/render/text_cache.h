// Text drawn with SDL2_ttf (DejaVu Sans from the system's font package) into one GL texture per
// distinct string, pixel size, wrap width and alignment. White coverage: the UI shader tints it.
// Strings not drawn for a while are freed (a coin label that counts up makes a new one per value).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace vorn::render {

struct TextImage {
  unsigned int texture = 0;
  int width = 0, height = 0;  // pixels; rows stored top first
};

enum class TextAlign { Left, Center, Right };

class TextCache {
 public:
  // False (and `error`) when SDL2_ttf or the font cannot be opened.
  bool open(const std::string& fontFile, std::string* error);
  ~TextCache();

  // An empty image for empty text. `wrapWidth` 0 = break only at newlines.
  const TextImage& get(const std::string& text, int pixelSize, int wrapWidth, TextAlign align);
  // Width and height of one line of text, in pixels.
  void measure(const std::string& text, int pixelSize, int* width, int* height);
  int lineHeight(int pixelSize);
  void endFrame(int frames = 300);
  size_t size() const { return map_.size(); }

 private:
  TTF_Font* font(int pixelSize);
  struct Entry {
    TextImage image;
    int64_t lastUsed = 0;
  };
  std::string fontFile_;
  bool ttfInit_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> map_;
  TextImage empty_;
  int64_t frame_ = 0;
};

}  // namespace vorn::render
