// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose functions Emscripten
// links directly, so the renderer's "epoxy/gl.h" includes the ES 3.0 headers and these few
// queries. Only the browser build puts this folder on the include path.
#pragma once

#include <GLES3/gl3.h>
// The extension names need the ES types first.
#include <GLES2/gl2ext.h>

#include <cstring>

inline bool epoxy_has_gl_extension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
    if (ext && std::strcmp(ext, name) == 0) return true;
  }
  return false;
}

inline bool epoxy_is_desktop_gl() {
  return false;
}

// OpenGL ES 3.0, as epoxy counts versions (major * 10 + minor).
inline int epoxy_gl_version() {
  return 30;
}

// ES 3.0 names the draw buffers as a list only.
inline void glDrawBuffer(GLenum buffer) {
  glDrawBuffers(1, &buffer);
}

#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif
