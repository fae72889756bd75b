/*
 * Renders strings to GL textures and keeps them, along with one open font per pixel size. get()
 * looks a string up by its text and layout, and on a miss renders it, converts it to RGBA and
 * uploads it; measure() and lineHeight() use the same fonts without making textures. open() must
 * come first, since it sets the font file the others load from, and endFrame() moves the clock by
 * which unused textures are freed.
 */
#include "engine/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/render/gl_resources.h"

namespace vorn::render {

bool TextCache::open(const std::string& fontFile, std::string* error) {
  if (TTF_Init() != 0) {  // counted: every successful call is matched by one TTF_Quit
    if (error) *error = std::string("cannot start SDL2_ttf: ") + TTF_GetError();
    return false;
  }
  ttfInit_ = true;
  fontFile_ = fontFile;
  // Opening one size early shows a bad font file here instead of at the first draw; the font stays
  // cached.
  if (!font(16)) {
    if (error) *error = "cannot open the font " + fontFile + ": " + TTF_GetError();
    return false;
  }
  return true;
}

// Fonts are closed before TTF_Quit, and the GL context must still be current for the textures.
TextCache::~TextCache() {
  for (auto& [k, e] : map_) glDeleteTextures(1, &e.image.texture);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (ttfInit_) TTF_Quit();
}

TTF_Font* TextCache::font(int px) {
  px = std::clamp(px, 4, 400);
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), px);
  if (f) fonts_[px] = f;
  return f;
}

void TextCache::measure(const std::string& text, int px, int* w, int* h) {
  *w = *h = 0;
  TTF_Font* f = font(px);
  if (!f) return;
  if (text.empty()) {
    *h = TTF_FontHeight(f);
    return;
  }
  TTF_SizeUTF8(f, text.c_str(), w, h);
}

int TextCache::lineHeight(int px) {
  TTF_Font* f = font(px);
  return f ? TTF_FontHeight(f) : px;
}

const TextImage& TextCache::get(const std::string& text, int px, int wrap, TextAlign align) {
  if (text.empty()) return empty_;
  std::string key = text;
  // The separator keeps text and size apart: without it "a1" at 6 and "a" at 16 would both begin
  // "a16:".
  key += '\x1f';
  key += std::to_string(px) + ":" + std::to_string(wrap) + ":" +
         std::to_string(static_cast<int>(align));
  auto it = map_.find(key);
  if (it != map_.end()) {
    it->second.lastUsed = frame_;
    return it->second.image;
  }
  // Stored before rendering, so a failure leaves an image with texture 0 that is returned without
  // another try while the string stays in use.
  Entry& e = map_[key];
  e.lastUsed = frame_;
  TTF_Font* f = font(px);
  if (!f) return e.image;
  // Set before each rendering because strings of different alignment share the font.
  TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                  static_cast<Uint32>(std::max(0, wrap)));
  if (!s) return e.image;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return e.image;
  // Rows are padded: copy by pitch.
  std::vector<uint8_t> px8(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4,
                px8.data() + static_cast<size_t>(y) * rgba->w * 4);
  SDL_UnlockSurface(rgba);
  e.image.width = rgba->w;
  e.image.height = rgba->h;
  e.image.texture = uploadRgba(px8.data(), rgba->w, rgba->h, false, false, false);
  // Acts on the bound texture, so uploadRgba must leave the new one bound.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SDL_FreeSurface(rgba);
  return e.image;
}

void TextCache::endFrame(int frames) {
  ++frame_;
  // Sweeps on every 60th frame only: with 300 frames allowed, a string last used at frame 10
  // survives the sweep at 300 and goes at 360.
  if (frame_ % 60 != 0) return;
  for (auto it = map_.begin(); it != map_.end();) {
    if (frame_ - it->second.lastUsed > frames) {
      glDeleteTextures(1, &it->second.image.texture);
      it = map_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vorn::render
