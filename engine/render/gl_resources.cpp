/*
 * Turns scene meshes and textures into GL objects and keeps them in maps keyed by the asset's
 * address. A lookup compares the asset with what the entry was built from, then returns the held
 * object or frees and rebuilds it in place. Both caches count frames through endFrame, and lookups
 * mark their entry with that count, so what is not asked for ages out. Images, in-memory pixels,
 * checkers and surface weights all end in uploadRgba. Shader building and the depth target stand
 * apart from the caches and leave ownership of the result with the caller.
 */
#include "engine/render/gl_resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/base/log.h"

namespace vorn::render {
namespace {

// A stamped mesh is the same while its stamp is; an unstamped one (made outside a library) is
// compared field by field.
bool sameMesh(const Mesh& built, const Mesh& now) {
  // One stamp is enough to take this path, so an asset that gains or loses its stamp counts as
  // changed: built 0 against now 7 differs and is rebuilt.
  if (now.revision != 0 || built.revision != 0) return built.revision == now.revision;
  return built.shape == now.shape && built.size == now.size && built.params == now.params;
}

// The name is left out of the comparison because it appears here in warnings alone and does not
// change the picture.
bool sameTexture(const Texture& a, const Texture& b) {
  if (a.revision != 0 || b.revision != 0) return a.revision == b.revision;
  return a.file == b.file && a.color == b.color && a.checker == b.checker && a.color2 == b.color2 &&
         a.pixels == b.pixels;
}

// Clamps before scaling, since the cast would wrap: 1.2 would give 306 and end as 50, but is held
// to 255. Rounds to nearest, so 0.5 becomes 128.
uint8_t byte(float f) {
  return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255));
}

#ifdef __EMSCRIPTEN__
// The shaders are written for OpenGL 3.3 core; WebGL 2 takes the same text as GLSL ES 3.00 once
// the version line says so and the fragment stage names its precisions.
std::string forGlslEs(const char* src) {
  constexpr std::string_view kDesktop = "#version 330 core";
  std::string_view text(src);
  // Text that does not begin with exactly this version line goes to the driver as it is.
  if (text.substr(0, kDesktop.size()) != kDesktop) return std::string(text);
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
         "precision highp sampler2D;\nprecision highp sampler2DShadow;\n"
         "precision highp sampler2DArray;" +
         std::string(text.substr(kDesktop.size()));
}
#endif

unsigned int compile(GLenum kind, const char* src, std::string* error) {
  GLuint s = glCreateShader(kind);
#ifdef __EMSCRIPTEN__
  // `es` has to live until glShaderSource has copied the text, because `src` now points into it.
  std::string es = forGlslEs(src);
  src = es.c_str();
#endif
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log must be read before the shader is deleted; a message longer than 2047 characters is
    // cut.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error)
      *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Needs both stages to compile before a program is created. Each failure path deletes what was
// made so far, and `error` is written on failure only, so its content after a success is whatever
// the caller put there.
unsigned int buildProgram(const char* vs, const char* fs, std::string* error) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A shader attached to a program is merely marked by this and goes away with the program, so
  // both outcomes of the link below need to deal with `p` alone.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

bool makeDepthTarget(int size, unsigned int* texture, unsigned int* framebuffer) {
  GLuint tex = 0, fbo = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // With comparison on, linear filtering blends the results of the neighbouring comparisons and
  // not the depths, which softens shadow edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes the texture readable through a sampler2DShadow: the lookup gives 1 where the reference
  // depth is at most the stored one, that is, where nothing nearer to the light was drawn.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // Saved because the caller may be drawing into a framebuffer other than 0.
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
  // There is no colour attachment, and desktop GL may call the framebuffer incomplete while a
  // colour buffer is still selected. The setting belongs to the bound framebuffer, so it must come
  // before the status check and the rebinding.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!ok) {
    // Both ids are set to 0 so that the outputs, written on either path, name no deleted object.
    glDeleteTextures(1, &tex);
    glDeleteFramebuffers(1, &fbo);
    tex = fbo = 0;
  }
  *texture = tex;
  *framebuffer = fbo;
  return ok;
}

unsigned int uploadRgba(const uint8_t* rgba, int w, int h, bool topFirst, bool mipmaps,
                        bool nearest) {
  std::vector<uint8_t> flipped;
  // GL takes the first row as v = 0, so the rows are reversed: with h = 3, output row 0 is source
  // row 2. `flipped` is declared outside this block because `rgba` points into it until the
  // upload.
  if (topFirst) {
    flipped.resize(static_cast<size_t>(w) * h * 4);
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
      std::copy_n(rgba + static_cast<size_t>(h - 1 - y) * row, row, flipped.data() + y * row);
    rgba = flipped.data();
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // This is context state, not texture state, and stays at 1 after the call.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  // `nearest` does not affect minification when there are mipmaps: such a texture keeps hard
  // texels close up and is smoothed at a distance.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps ? GL_LINEAR_MIPMAP_LINEAR : (nearest ? GL_NEAREST : GL_LINEAR));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Ground seen at a grazing angle stays sharp where the driver filters anisotropically.
  static const bool anisotropic = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                                  epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
  // The extension test runs once, on the first call. A driver limit of 16 is held to 8, a limit of
  // 4 stays 4.
  if (mipmaps && anisotropic) {
    GLfloat most = 1;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(8.0f, most));
  }
  return id;
}

// ---- meshes

MeshCache::~MeshCache() {
  for (auto& [k, e] : map_) release(e.gpu);
}

// Deleting a vertex array does not delete the buffers it refers to, so they go separately. The
// reset clears the ids, which makes a second release harmless.
void MeshCache::release(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  g = {};
}

// The reference stays valid while other meshes are added, as an unordered_map does not move its
// elements. It ends when endFrame drops the entry, and a later get() for a changed mesh overwrites
// what it refers to.
const GpuMesh& MeshCache::get(const Mesh& mesh) {
  auto it = map_.find(&mesh);
  if (it != map_.end() && sameMesh(it->second.source, mesh)) {
    it->second.lastUsed = frame_;
    return it->second.gpu;
  }
  if (it != map_.end()) release(it->second.gpu);
  MeshData d = buildMesh(mesh);
  Entry& e = map_[&mesh];
  // A stamped mesh needs only its stamp kept, not a copy of its (possibly large) contents.
  if (mesh.revision != 0) {
    e.source = Mesh{};
    e.source.revision = mesh.revision;
  } else {
    e.source = mesh;
  }
  e.lastUsed = frame_;
  GpuMesh& g = e.gpu;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(Vertex)),
               d.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  // The bound vertex array records this index buffer, so the array must be bound first and unbound
  // before another index buffer is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, u)));
  // Locations 3-10 are per instance; the drawer points them at its instance buffer.
  for (GLuint loc = 3; loc <= 10; ++loc) {
    // Divisor 1 advances the attribute once per instance. The eight locations match a DrawInstance
    // taken in columns: four for `model`, three for `normalMat`, one for `color`.
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  g.submeshes = d.submeshes;
  g.boundsMin = d.boundsMin;
  g.boundsMax = d.boundsMax;
  g.doubleSided = d.doubleSided;
  g.indexCount = static_cast<uint32_t>(d.indices.size());
  // A mesh without chunks of its own is one chunk of one patch, the same at every level (a baked
  // ground may be any mesh).
  g.chunks = d.chunks;
  g.patched = !d.chunks.empty();
  if (g.chunks.empty()) {
    MeshPatch whole;
    for (SubMesh& s : whole.lods) s = {0, g.indexCount};
    whole.boundsMin = g.boundsMin;
    whole.boundsMax = g.boundsMax;
    g.chunks.push_back({{whole}, g.boundsMin, g.boundsMax});
  }
  return g;
}

void MeshCache::endFrame(int frames) {
  ++frame_;
  // Sweeps on every 120th call, so entries outlive `frames` by a little: with 600, one last used
  // at frame 10 survives the sweep at 600 (age 590) and goes at 720 (age 710).
  if (frame_ % 120 != 0) return;
  for (auto it = map_.begin(); it != map_.end();) {
    if (frame_ - it->second.lastUsed > frames) {
      release(it->second.gpu);
      it = map_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- textures

TextureCache::TextureCache() {
  // Made up front and kept outside `map_`, so the sweep in endFrame does not reach it.
  const uint8_t px[4] = {255, 255, 255, 255};
  white_ = uploadRgba(px, 1, 1, false, false, true);
}

TextureCache::~TextureCache() {
  for (auto& [k, e] : map_) glDeleteTextures(1, &e.id);
  for (auto& [k, e] : weights_) {
    glDeleteTextures(1, &e.weights.low);
    glDeleteTextures(1, &e.weights.high);
  }
  glDeleteTextures(1, &white_);
}

bool TextureCache::readImage(const std::string& file, std::vector<uint8_t>* px, int* w, int* h,
                             std::string* why) const {
  std::string path = (assetDir_ / file).string();
  SDL_Surface* loaded = IMG_Load(path.c_str());
  SDL_Surface* rgba =
      loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  // Covers a failed load and a failed conversion alike; `px`, `w` and `h` are left untouched.
  if (!rgba) {
    *why = "cannot read " + path + " (" + IMG_GetError() + ")";
    return false;
  }
  px->resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may exceed width * 4, while uploadRgba expects
  // rows without gaps.
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4,
                px->data() + static_cast<size_t>(y) * rgba->w * 4);
  SDL_UnlockSurface(rgba);
  *w = rgba->w;
  *h = rgba->h;
  SDL_FreeSurface(rgba);
  return true;
}

// Tries the sources in order: in-memory pixels, the image file, then the checker or plain colour,
// which needs no input and so serves as the fallback. The size is reported along with the texture.
unsigned int TextureCache::make(const Texture& t, int* width, int* height) {
  // A buffer too short for its stated size is passed over, since the upload would read beyond its
  // end.
  if (t.pixels && t.pixelWidth > 0 && t.pixelHeight > 0 &&
      t.pixels->size() >= static_cast<size_t>(t.pixelWidth) * t.pixelHeight * 4) {
    *width = t.pixelWidth, *height = t.pixelHeight;
    return uploadRgba(t.pixels->data(), t.pixelWidth, t.pixelHeight, true, true, false);
  }
  if (!t.file.empty()) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    std::string why;
    if (readImage(t.file, &px, &w, &h, &why)) {
      *width = w, *height = h;
      return uploadRgba(px.data(), w, h, true, true, false);
    }
    // The fallback is cached like any other result, so the warning is not repeated per draw; it
    // can return once the entry is rebuilt.
    Log::warning("texture \"" + t.name + "\": " + why + "; drawn as its colour");
  }
  // A square is 8 texels wide, so a checker of 4 makes a 32x32 texture and the cap of 128 keeps
  // the side at 1024.
  int squares = std::clamp(t.checker, 0, 128);
  int side = squares > 0 ? squares * 8 : 1;
  *width = *height = side;
  std::vector<uint8_t> px(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Neighbouring squares differ in parity: texel (9, 3) gives 1 + 0, odd, so `color2`; (9, 9)
      // gives 1 + 1, even, so `color`.
      bool second = squares > 0 && ((x / 8 + y / 8) % 2 == 1);
      const Color& c = second ? t.color2 : t.color;
      uint8_t* p = &px[(static_cast<size_t>(y) * side + x) * 4];
      p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
    }
  return uploadRgba(px.data(), side, side, false, squares > 0, true);
}

// A changed texture gets a new GL id and the old one is deleted, so ids should be fetched again
// and not held across frames.
unsigned int TextureCache::get(const Texture* t) {
  if (!t) return white_;
  auto it = map_.find(t);
  if (it != map_.end() && sameTexture(it->second.source, *t)) {
    it->second.lastUsed = frame_;
    return it->second.id;
  }
  if (it != map_.end()) glDeleteTextures(1, &it->second.id);
  Entry& e = map_[t];
  e.source = *t;
  e.lastUsed = frame_;
  e.id = make(*t, &e.width, &e.height);
  return e.id;
}

// Goes through get() first, so asking for a size may upload the texture and counts as a use of it.
void TextureCache::size(const Texture* t, int* width, int* height) {
  *width = *height = 1;
  if (!t) return;
  get(t);
  auto it = map_.find(t);
  if (it == map_.end()) return;
  *width = it->second.width;
  *height = it->second.height;
}

const SurfaceWeights& TextureCache::surfaceWeights(const Texture& map, int surfaces,
                                                   const std::vector<Color>& colors) {
  // Alpha is ignored here because the nearest-colour search below does not read it either.
  auto sameColors = [&](const std::vector<Color>& held) {
    if (held.size() != colors.size()) return false;
    for (size_t i = 0; i < held.size(); ++i)
      if (held[i].r != colors[i].r || held[i].g != colors[i].g || held[i].b != colors[i].b)
        return false;
    return true;
  };
  auto it = weights_.find(&map);
  if (it != weights_.end() && it->second.surfaces == surfaces && sameColors(it->second.colors) &&
      sameTexture(it->second.source, map)) {
    it->second.lastUsed = frame_;
    return it->second.weights;
  }
  if (it != weights_.end()) {
    glDeleteTextures(1, &it->second.weights.low);
    glDeleteTextures(1, &it->second.weights.high);
  }
  WeightEntry& e = weights_[&map];
  e.source = map;
  e.surfaces = surfaces;
  e.colors = colors;
  e.lastUsed = frame_;
  std::vector<uint8_t> px;
  int w = 1, h = 1;
  std::string why;
  const bool read = !map.file.empty() && readImage(map.file, &px, &w, &h, &why);
  if (!read) {
    Log::warning("surface map \"" + map.name +
                 "\": " + (map.file.empty() ? std::string("has no image file") : why) +
                 "; drawn as its first surface");
    // One black pixel stands for the whole map, and its red byte 0 selects surface 0.
    px.assign(4, 0);
    w = h = 1;
  }
  size_t n = static_cast<size_t>(w) * h;
  std::vector<uint8_t> low(n * 4, 0), high(n * 4, 0);
  // Two RGBA textures hold at most six surfaces with one in use here at least, whatever the caller
  // passes.
  int last = std::clamp(surfaces, 1, 6) - 1;
  // A painted map: each pixel the nearest listed colour (an unreadable map stays surface 0).
  auto nearest = [&](const uint8_t* p) {
    int best = 0;
    float bestD = 1e30f;
    for (size_t c = 0; c < colors.size(); ++c) {
      float dr = p[0] - colors[c].r * 255, dg = p[1] - colors[c].g * 255,
            db = p[2] - colors[c].b * 255;
      float d = dr * dr + dg * dg + db * db;
      // The strict comparison gives a tie to the colour listed first.
      if (d < bestD) bestD = d, best = static_cast<int>(c);
    }
    return best;
  };
  const bool painted = read && !colors.empty();
  for (size_t i = 0; i < n; ++i) {
    // Unpainted maps carry the id in the red byte. With 4 surfaces a 9 becomes 3. Id 2 then sets
    // channel 2 of `low`, and id 5 sets channel 1 of `high`.
    int id = std::min<int>(painted ? nearest(&px[i * 4]) : px[i * 4], last);
    (id < 4 ? low : high)[i * 4 + static_cast<size_t>(id % 4)] = 255;
  }
  e.weights.width = w;
  e.weights.height = h;
  e.weights.low = uploadRgba(low.data(), w, h, true, false, false);
  e.weights.high = uploadRgba(high.data(), w, h, true, false, false);
  // uploadRgba leaves textures repeating; with linear filtering the weights at one border would
  // then blend with those of the opposite border.
  for (unsigned int id : {e.weights.low, e.weights.high}) {
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return e.weights;
}

// Both maps share one frame count and the sweep schedule of the mesh cache. A dropped entry takes
// its GL textures with it, so a SurfaceWeights reference to it ends here too.
void TextureCache::endFrame(int frames) {
  ++frame_;
  if (frame_ % 120 != 0) return;
  for (auto it = weights_.begin(); it != weights_.end();) {
    if (frame_ - it->second.lastUsed > frames) {
      glDeleteTextures(1, &it->second.weights.low);
      glDeleteTextures(1, &it->second.weights.high);
      it = weights_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = map_.begin(); it != map_.end();) {
    if (frame_ - it->second.lastUsed > frames) {
      glDeleteTextures(1, &it->second.id);
      it = map_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vorn::render
