/*
 * Draws the laid-out UI and then the ad boxes over it, everything as textured quads made from one
 * unit square. draw() sets the GL state once and walks the nodes in order; pictures go through
 * quad() or nineSlice(), and labels through fit() and text(), all ending in quadUV(), which sets
 * the uniforms and issues the draw call. The order of calls alone decides what is on top, as depth
 * testing is off. init() must have succeeded before draw() is used.
 */
#include "engine/render/ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace vorn::render {
namespace {

// Places the unit square in window pixels, turning it about its centre before the change to clip
// space, so that a spin is not distorted by the window's shape. On an 800 pixel wide screen x =
// 600 becomes 600 / 800 * 2 - 1 = 0.5.
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec2 uScreen;
uniform vec4 uRect;   // x, y, w, h in pixels, y up
uniform vec4 uUV;     // u0, v0, u1, v1 at the bottom-left and top-right corners
uniform float uAngle; // radians, counter-clockwise about the rect's centre
out vec2 vUV;
void main() {
  vec2 halfSize = uRect.zw * 0.5;
  vec2 local = aCorner * uRect.zw - halfSize;
  float c = cos(uAngle), s = sin(uAngle);
  vec2 p = uRect.xy + halfSize + vec2(c * local.x - s * local.y, s * local.x + c * local.y);
  vUV = mix(uUV.xy, uUV.zw, aCorner);
  gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture is multiplied by the colour, so white text takes the label's colour and the white
// pixel gives a plain fill.
const char* kUiFs = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor * texture(uTex, vUV); }
)";

Color mul(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Any other string, an empty one included, is centred.
TextAlign alignOf(const std::string& a) {
  if (a == "left") return TextAlign::Left;
  if (a == "right") return TextAlign::Right;
  return TextAlign::Center;
}

}  // namespace

// The GL context must still be current here, and also for text_, whose destructor runs after this
// body.
UiRenderer::~UiRenderer() {
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (white_) glDeleteTextures(1, &white_);
}

bool UiRenderer::init(const std::string& fontFile, std::string* error) {
  program_ = buildProgram(kUiVs, kUiFs, error);
  if (!program_) return false;
  uScreen_ = glGetUniformLocation(program_, "uScreen");
  uRect_ = glGetUniformLocation(program_, "uRect");
  uUV_ = glGetUniformLocation(program_, "uUV");
  uColor_ = glGetUniformLocation(program_, "uColor");
  uTex_ = glGetUniformLocation(program_, "uTex");
  uAngle_ = glGetUniformLocation(program_, "uAngle");
  // Triangle strip order: bottom left, bottom right, top left, top right. The same values serve as
  // position and as the mix factor for the UVs.
  const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
  const uint8_t px[4] = {255, 255, 255, 255};
  // Stands in for a missing texture, so that plain and textured quads share one shader.
  white_ = uploadRgba(px, 1, 1, false, false, true);
  return text_.open(fontFile, error);
}

// flipV is for images whose rows are stored top first, such as text: it puts v = 0 at the top
// edge.
void UiRenderer::quad(const UiRect& r, Color c, unsigned int texture, float angle, bool flipV,
                      FrameStats& stats) {
  if (flipV)
    quadUV(r, c, texture, angle, {0, 1, 1, 0}, stats);
  else
    quadUV(r, c, texture, angle, {0, 0, 1, 1}, stats);
}

// Relies on the program, vertex array and texture unit that draw() has bound.
void UiRenderer::quadUV(const UiRect& r, Color c, unsigned int texture, float angle,
                        const std::array<float, 4>& uv, FrameStats& stats) {
  // Empty or fully transparent quads cost no draw call and are not counted; nineSlice() depends on
  // this when its middle cells shrink to nothing.
  if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
  glUniform4f(uRect_, r.x, r.y, r.w, r.h);
  glUniform4f(uUV_, uv[0], uv[1], uv[2], uv[3]);
  glUniform4f(uColor_, c.r, c.g, c.b, c.a);
  glUniform1f(uAngle_, angle);
  glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  stats.drawCalls += 1;
  stats.triangles += 2;
}

// The picture's corners keep their size, its edges stretch one way and its middle both ways.
void UiRenderer::nineSlice(const UiRect& r, Color c, unsigned int texture, int texW, int texH,
                           float border, float scale, FrameStats& stats) {
  // The border is in picture pixels and scale turns it into window pixels. Border 16 at scale 2
  // gives 32, but a rect 50 wide limits it to 25, so the corners meet without overlapping.
  float side = std::max(0.0f, border * std::max(scale, 0.0f));
  side = std::min({side, r.w * 0.5f, r.h * 0.5f});
  // The same border as a share of the picture: 16 of 64 pixels is 0.25, so the columns are cut at
  // 0, 0.25, 0.75 and 1. It stays at or below half, so the cuts never cross.
  float bu = std::clamp(border / static_cast<float>(std::max(texW, 1)), 0.0f, 0.5f);
  float bv = std::clamp(border / static_cast<float>(std::max(texH, 1)), 0.0f, 0.5f);
  const float xs[4] = {r.x, r.x + side, r.x + r.w - side, r.x + r.w};
  const float ys[4] = {r.y, r.y + side, r.y + r.h - side, r.y + r.h};
  const float us[4] = {0, bu, 1 - bu, 1};
  const float vs[4] = {0, bv, 1 - bv, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      quadUV({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, c, texture, 0,
             {us[i], vs[j], us[i + 1], vs[j + 1]}, stats);
}

// Measures with the fonts that text() renders with, so the size chosen here is the size drawn.
FittedText UiRenderer::fit(const TextLabel& label, const std::string& s, int px, const UiRect& r) {
  return fitText(s, px, label.overflow, r.w, r.h, [this](const std::string& t, int size) {
    TextSize out;
    text_.measure(t, size, &out.width, &out.height);
    return out;
  });
}

void UiRenderer::text(const std::string& s, const UiRect& r, int px, TextAlign align, Color c,
                      FrameStats& stats, float* endX, bool oneLine) {
  // Wrap 0 breaks only at newlines; otherwise the rect's width is the limit.
  int wrap = oneLine ? 0 : std::max(0, static_cast<int>(r.w));
  const TextImage& img = text_.get(s, px, wrap, align);
  float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
  float x = align == TextAlign::Left    ? r.x
            : align == TextAlign::Right ? r.x + r.w - w
                                        : r.x + (r.w - w) * 0.5f;
  float y = r.y + (r.h - h) * 0.5f;
  // Whole pixels keep the glyph texels aligned with the screen, where a half-pixel position would
  // blur them.
  x = std::round(x), y = std::round(y);
  // The right edge of the text image, where draw() puts the caret. With no text it is the point
  // the alignment starts from: the left edge, right edge or middle.
  if (endX)
    *endX = s.empty() ? (align == TextAlign::Left    ? r.x
                         : align == TextAlign::Right ? r.x + r.w
                                                     : r.x + r.w * 0.5f)
                      : x + w;
  if (img.texture) quad({x, y, w, h}, c, img.texture, 0, true, stats);
}

void UiRenderer::draw(const UiLayout& ui, const AdOverlay& ads, int width, int height,
                      double seconds, TextureCache& textures, FrameStats& stats) {
  // At least 1, because the shader divides by the screen size.
  width_ = std::max(1, width), height_ = std::max(1, height);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(uScreen_, static_cast<float>(width_), static_cast<float>(height_));
  // The sampler reads unit 0, so that unit is made active for the texture binds in quadUV().
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);

  // Text entries draw through their labels.
  std::unordered_map<const TextLabel*, const TextEntry*> entryOf;
  // Gathered before drawing, since a label's node may come earlier in the list than the entry that
  // owns it.
  for (const UiNode& n : ui.nodes)
    if (n.entry && n.entry->label) entryOf[n.entry->label] = n.entry;

  for (const UiNode& n : ui.nodes) {
    if (n.image) {
      Color c = n.image->color;
      const Texture* picture = n.image->texture;
      // Only a button on the same object changes the image. Disabled is tested before pressed, so
      // a disabled button never shows its pressed look.
      if (n.button) {
        if (!n.button->interactable) {
          c = mul(c, n.button->disabledColor);
          if (n.button->disabledTexture) picture = n.button->disabledTexture;
        } else if (n.button->pressed) {
          c = mul(c, n.button->pressedColor);
          if (n.button->pressedTexture) picture = n.button->pressedTexture;
        }
      }
      unsigned int tex = picture ? textures.get(picture) : 0;
      if (picture && n.image->border > 0) {
        int tw = 1, th = 1;
        textures.size(picture, &tw, &th);
        // Two scales are joined: the image's own and the canvas's. A border of 20 with borderScale
        // 1 on a canvas at 1.5 is drawn 30 pixels wide.
        nineSlice(n.rect, c, tex, tw, th, n.image->border, n.image->borderScale * n.scale, stats);
      } else {
        quad(n.rect, c, tex, 0, false, stats);
      }
    }
    if (n.pedal) {
      Color c = n.pedal->held() ? mul(n.pedal->color, n.pedal->pressedColor) : n.pedal->color;
      quad(n.rect, c, n.pedal->texture ? textures.get(n.pedal->texture) : 0, 0, false, stats);
    }
    if (n.spinner) {
      const Spinner& s = *n.spinner;
      // Negated because the shader turns counter-clockwise for positive angles.
      float a = -s.angle() * kDegToRad;  // clockwise
      if (s.texture) {
        quad(n.rect, s.color, textures.get(s.texture), a, false, stats);
      } else {
        int dots = std::clamp(s.dots, 3, 24);
        // Sized from the shorter side so the ring stays round. For side 100 the radius is 38 and a
        // dot 13 wide, reaching 44.5 from the centre, inside the 50 available.
        float side = std::min(n.rect.w, n.rect.h);
        float radius = side * 0.38f, dot = std::max(2.0f, side * 0.13f);
        Vec2 c = n.rect.centre();
        for (int i = 0; i < dots; ++i) {
          // The head of the ring is brightest; the tail fades behind it.
          float t = a + 2 * kPi * static_cast<float>(i) / static_cast<float>(dots);
          Color col = s.color;
          // With 8 dots the alpha factors run from 1/8 at the first to 1 at the last.
          col.a *= static_cast<float>(i + 1) / static_cast<float>(dots);
          quad({c.x + radius * std::cos(t) - dot * 0.5f, c.y + radius * std::sin(t) - dot * 0.5f,
                dot, dot},
               col, 0, 0, false, stats);
        }
      }
    }
    if (n.label) {
      const TextLabel& l = *n.label;
      // Reference size to window pixels, rounded: 16 at scale 1.25 is 20. It never falls below 1.
      int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(l.fontSize) * n.scale)));
      TextAlign align = alignOf(l.align);
      auto e = entryOf.find(&l);
      const TextEntry* entry = e == entryOf.end() ? nullptr : e->second;
      // The placeholder shows at half alpha only until the entry has text or focus; a focused
      // empty entry goes on to the code below so that its caret is drawn.
      if (entry && entry->text.empty() && !entry->focused && !entry->placeholder.empty()) {
        Color faded = l.color;
        faded.a *= 0.5f;
        FittedText f = fit(l, entry->placeholder, px, n.rect);
        text(f.text, n.rect, f.pixelSize, align, faded, stats, nullptr, f.oneLine);
        continue;
      }
      float endX = 0;
      FittedText f = fit(l, l.text, px, n.rect);
      text(f.text, n.rect, f.pixelSize, align, l.color, stats, &endX, f.oneLine);
      // The caret is visible for the first half of each second.
      if (entry && entry->focused && std::fmod(seconds, 1.0) < 0.5) {
        float lineH = static_cast<float>(text_.lineHeight(f.pixelSize));
        // A 56 pixel font gives a caret 4 wide; sizes up to 28 give the minimum of 2.
        float caretW = std::max(2.0f, static_cast<float>(f.pixelSize) / 14.0f);
        quad(
            {std::round(endX + 1), std::round(n.rect.y + (n.rect.h - lineH) * 0.5f), caretW, lineH},
            l.color, 0, 0, false, stats);
      }
    }
  }

  const float k = ads.pixelsPerUnit;
  for (const BannerBox& b : ads.banners) {
    // A 728x90 banner takes its text size from the height, 32 pixels, while a 300x250 one is
    // limited by its width to 27.
    quad(b.rect, kBannerColor, 0, 0, false, stats);
    // Sized by the banner's height, but never wider than the banner (a medium rectangle is tall).
    int px = std::max(8, static_cast<int>(std::min(b.rect.h * 0.36f, b.rect.w * 0.09f)));
    text(b.text, b.rect, px, TextAlign::Center, kBannerTextColor, stats);
  }
  // Comes last so that it covers the banners as well as the UI.
  if (ads.fullScreen) {
    const FullScreenAdBox& f = *ads.fullScreen;
    quad(f.cover, kFullScreenAdColor, 0, 0, false, stats);
    float w = f.cover.w, h = f.cover.h;
    // The bands are shares of the cover's height with y up: at 1000 pixels the title fills 520 to
    // 680 and the countdown, below it, 360 to 480.
    text(f.title, {0, h * 0.52f, w, h * 0.16f}, static_cast<int>(40 * k), TextAlign::Center,
         {1, 1, 1, 1}, stats);
    text(f.countdown, {0, h * 0.36f, w, h * 0.12f}, static_cast<int>(28 * k), TextAlign::Center,
         {0.85f, 0.9f, 1, 1}, stats);
    quad(f.closeButton, kCloseButtonColor, 0, 0, false, stats);
    text("X", f.closeButton, static_cast<int>(f.closeButton.h * 0.6f), TextAlign::Center,
         {0.1f, 0.1f, 0.1f, 1}, stats);
  }
  // Blending is switched off again, but depth testing and culling stay off, so a later pass that
  // needs them must enable them itself.
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace vorn::render
