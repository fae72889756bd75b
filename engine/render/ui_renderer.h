// Draws the UI layout and the ad layer over the 3D picture: images (colour times texture, with a
// button's pressed or disabled tint and picture; nine-sliced when the image has a border), pedals,
// spinners, text labels (set smaller when they would leave their box; a text entry's label shows
// its placeholder while empty and a blinking caret while focused), then banners and the
// full-screen ad. One draw per quad; nothing is batched.
#pragma once

#include <array>
#include <string>

#include "engine/render/ad_overlay.h"
#include "engine/render/gl_resources.h"
#include "engine/render/text_cache.h"
#include "engine/render/text_fit.h"
#include "engine/render/ui_layout.h"

namespace vorn::render {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool init(const std::string& fontFile, std::string* error);
  // `seconds` is unscaled time (the caret blinks while the game is paused too).
  void draw(const UiLayout& ui, const AdOverlay& ads, int width, int height, double seconds,
            TextureCache& textures, FrameStats& stats);
  void endFrame() { text_.endFrame(); }
  TextCache& text() { return text_; }

 private:
  void quad(const UiRect& r, Color c, unsigned int texture, float angleRadians, bool flipV,
            FrameStats& stats);
  void quadUV(const UiRect& r, Color c, unsigned int texture, float angleRadians,
              const std::array<float, 4>& uv, FrameStats& stats);
  void nineSlice(const UiRect& r, Color c, unsigned int texture, int texW, int texH, float border,
                 float scale, FrameStats& stats);
  void text(const std::string& s, const UiRect& r, int px, TextAlign align, Color c,
            FrameStats& stats, float* endX = nullptr, bool oneLine = false);
  // A label's text and size in its box, after the label's overflow rule.
  FittedText fit(const TextLabel& label, const std::string& s, int px, const UiRect& r);
  TextCache text_;
  unsigned int program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
  int uScreen_ = -1, uRect_ = -1, uUV_ = -1, uColor_ = -1, uTex_ = -1, uAngle_ = -1;
  int width_ = 1, height_ = 1;
};

}  // namespace vorn::render
