#include "engine/render/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/physics/shapes.h"
#include "engine/render/draw_pose.h"
#include "engine/render/particles.h"
#include "engine/scene/components/camera.h"
#include "engine/scene/components/renderer.h"
#include "engine/scene/live_list.h"

namespace vorn::render {
namespace {

// Every draw is instanced: locations 3-10 carry each instance's model matrix, normal matrix and
// colour (see MeshCache), so one call draws every copy of a mesh with the same texture.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMat;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUV;
out vec3 vWorld;
out vec4 vColor;
out vec3 vLocal;
void main() {
  vLocal = aPos;
  vec4 w = iModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = iNormalMat * aNormal;
  vUV = aUV;
  vColor = iColor;
  gl_Position = uViewProj * w;
}
)";

const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUV;
in vec3 vWorld;
in vec4 vColor;
in vec3 vLocal;
uniform sampler2D uTex;
// Ground blended from surfaces by a surface map (see Material::surfaceMap).
uniform int uSplat;
uniform sampler2D uWeightsLow, uWeightsHigh;
uniform sampler2D uLayer0, uLayer1, uLayer2, uLayer3, uLayer4, uLayer5;
uniform vec4 uMapRect;  // the mesh's x, z extent: min x, min z, size x, size z
uniform vec2 uMapSize;  // the map's pixels
uniform float uTile;    // metres per repeat of a surface texture
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform float uShadowOn;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // mode (0 none, 1 exp, 2 linear), density or start, end
uniform float uCutout;
out vec4 fragColor;
void main() {
  vec4 base;
#ifdef SPLAT
  {
    vec2 g = clamp((vLocal.xz - uMapRect.xy) / uMapRect.zw, 0.0, 1.0);
    vec2 m = vec2((g.x * (uMapSize.x - 1.0) + 0.5) / uMapSize.x,
                  1.0 - (g.y * (uMapSize.y - 1.0) + 0.5) / uMapSize.y);
    vec4 a = texture(uWeightsLow, m);
    vec2 b = texture(uWeightsHigh, m).rg;
    vec2 t = vLocal.xz / uTile;
    vec3 c = a.r * texture(uLayer0, t).rgb + a.g * texture(uLayer1, t).rgb +
             a.b * texture(uLayer2, t).rgb + a.a * texture(uLayer3, t).rgb +
             b.r * texture(uLayer4, t).rgb + b.g * texture(uLayer5, t).rgb;
    base = vec4(c / max(a.r + a.g + a.b + a.a + b.r + b.g, 0.001), 1.0);
  }
#else
  base = texture(uTex, vUV);
#endif
  vec4 albedo = vColor * base;
  if (albedo.a < uCutout) discard;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, -uLightDir), 0.0);
#ifdef SHADOWS
  if (diffuse > 0.0) {
    // The sun's depth map, four taps with the hardware's compare (a soft 2x2 edge); nothing
    // outside the map's box is shadowed.
    vec4 ls = uLightViewProj * vec4(vWorld, 1.0);
    vec3 p = ls.xyz / ls.w * 0.5 + 0.5;
    if (all(greaterThan(p, vec3(0.0))) && all(lessThan(p, vec3(1.0)))) {
      vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
      float bias = 0.0004 + 0.001 * (1.0 - diffuse);
      float lit = 0.0;
      lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z - bias));
      lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z - bias));
      lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z - bias));
      lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z - bias));
      diffuse *= lit * 0.25;
    }
  }
#endif
  // Lighting in linear light: colours and pictures are sRGB, so they are decoded first and the
  // result (fog included) is tone-mapped and encoded again.
  vec3 c = pow(albedo.rgb, vec3(2.2)) * (uAmbient + uLightColor * diffuse);
  float d = length(vWorld - uCamPos);
  float f = 1.0;
  if (uFog.x == 1.0) f = exp(-uFog.y * d);
  else if (uFog.x == 2.0) f = clamp((uFog.z - d) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
  c = mix(pow(uFogColor, vec3(2.2)), c, f);
  // A soft shoulder: values up to 0.8 pass unchanged, brighter ones approach 1 without clipping.
  vec3 over = max(c - 0.8, 0.0);
  c = min(c, 0.8) + 0.2 * over / (over + 0.2);
  fragColor = vec4(pow(c, vec3(1.0 / 2.2)), albedo.a);
}
)";

// The sun's depth pass: the same instanced vertex layout, depth only.
const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (iModel * vec4(aPos, 1.0)); }
)";
const char* kShadowFs = R"(#version 330 core
void main() {}
)";

// Particles: camera-facing squares built on the CPU, one draw per texture.
const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
const char* kParticleFs = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uRound;  // 1: an untextured particle, drawn as a soft disc
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTex, vUV);
  if (uRound > 0.5) c.a *= 1.0 - smoothstep(0.6, 1.0, length(vUV * 2.0 - 1.0));
  if (c.a < 0.01) discard;
  fragColor = c;
}
)";

const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
  vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(w.xyz / w.w);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6))
                        : mix(uHorizon, uGround, min(1.0, -dir.y * 4.0));
  fragColor = vec4(c, 1.0);
}
)";

const char* const kMeshUniformNames[] = {
    "uViewProj",      "uTex",      "uLightDir", "uLightColor", "uAmbient",
    "uCamPos",        "uFogColor", "uFog",      "uCutout",     "uShadowMap",
    "uLightViewProj", "uShadowOn", "uSplat",    "uWeightsLow", "uWeightsHigh",
    "uLayer0",        "uMapRect",  "uMapSize",  "uTile"};
struct MU {
  enum {
    viewProj,
    tex,
    lightDir,
    lightColor,
    ambient,
    camPos,
    fogColor,
    fog,
    cutout,
    shadowMap,
    lightViewProj,
    shadowOn,
    splat,
    weightsLow,
    weightsHigh,
    layer0,
    mapRect,
    mapSize,
    tile
  };
};
const char* const kSkyUniformNames[] = {"uInvViewProj", "uHorizon", "uZenith", "uGround"};
struct SU {
  enum { invViewProj, horizon, zenith, ground };
};

// The first enabled, active-in-hierarchy component of the listed type, scenes in order and each
// scene's components in creation order.
template <class T>
T* firstActive(const std::vector<Scene*>& scenes) {
  for (Scene* s : scenes) {
    T* found = nullptr;
    LiveList<T>::all().forEach([&](T& c) {
      if (!found && c.scene() == s && c.enabled() && c.object().activeInHierarchy()) found = &c;
    });
    if (found) return found;
  }
  return nullptr;
}

bool inScenes(const Scene* s, const std::vector<Scene*>& scenes) {
  return s && std::find(scenes.begin(), scenes.end(), s) != scenes.end();
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (particleProgram_) glDeleteProgram(particleProgram_);
  if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (shadowProgram_) glDeleteProgram(shadowProgram_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (layerSampler_) glDeleteSamplers(1, &layerSampler_);
  for (unsigned int p : meshPrograms_)
    if (p) glDeleteProgram(p);
  if (skyProgram_) glDeleteProgram(skyProgram_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool SceneRenderer::init(std::string* error) {
  // One program per combination of shadows and blended ground: software drivers run both sides
  // of a branch, so what a draw does not need is left out of its program altogether.
  static_assert(std::size(kMeshUniformNames) == std::extent_v<decltype(meshUniforms_), 1>);
  const std::string fsBody = std::string(kMeshFs).substr(std::string(kMeshFs).find('\n') + 1);
  for (int v = 0; v < kVariants; ++v) {
    std::string fs = std::string("#version 330 core\n") +
                     (v & kShadowVariant ? "#define SHADOWS\n" : "") +
                     (v & kSplatVariant ? "#define SPLAT\n" : "") + fsBody;
    meshPrograms_[v] = buildProgram(kMeshVs, fs.c_str(), error);
    if (!meshPrograms_[v]) return false;
    int* u = meshUniforms_[v];
    for (size_t i = 0; i < std::size(kMeshUniformNames); ++i)
      u[i] = glGetUniformLocation(meshPrograms_[v], kMeshUniformNames[i]);
    // Texture units: 0 the main texture, 1 the sun's depth map, 2-3 surface weights, 4-9 surfaces.
    glUseProgram(meshPrograms_[v]);
    glUniform1i(u[MU::tex], 0);
    glUniform1i(u[MU::shadowMap], 1);
    glUniform1i(u[MU::weightsLow], 2);
    glUniform1i(u[MU::weightsHigh], 3);
    for (int i = 0; i < 6; ++i) {
      std::string n = "uLayer" + std::to_string(i);
      glUniform1i(glGetUniformLocation(meshPrograms_[v], n.c_str()), 4 + i);
    }
  }
  glUseProgram(0);
  skyProgram_ = buildProgram(kSkyVs, kSkyFs, error);
  if (!skyProgram_) return false;
  for (size_t i = 0; i < std::size(kSkyUniformNames); ++i)
    skyUniforms_[i] = glGetUniformLocation(skyProgram_, kSkyUniformNames[i]);
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &instanceVbo_);
  shadowProgram_ = buildProgram(kShadowVs, kShadowFs, error);
  if (!shadowProgram_) return false;
  particleProgram_ = buildProgram(kParticleVs, kParticleFs, error);
  if (!particleProgram_) return false;
  particleViewProjAt_ = glGetUniformLocation(particleProgram_, "uViewProj");
  particleRoundAt_ = glGetUniformLocation(particleProgram_, "uRound");
  glUseProgram(particleProgram_);
  glUniform1i(glGetUniformLocation(particleProgram_, "uTex"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const GLsizei pstride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, pstride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, pstride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, pstride,
                        reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  shadowMatrixAt_ = glGetUniformLocation(shadowProgram_, "uLightViewProj");
  return true;
}

bool SceneRenderer::ensureShadowMap(int size) {
  if (size == shadowSize_ && shadowFbo_) return true;
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  shadowTex_ = shadowFbo_ = 0;
  shadowSize_ = size;
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!ok) {
    glDeleteTextures(1, &shadowTex_);
    glDeleteFramebuffers(1, &shadowFbo_);
    shadowTex_ = shadowFbo_ = 0;
  }
  return ok;
}

// The sun's view of a sphere around the part of the camera's view nearer than the shadow
// distance: an orthographic box along the light, moved in whole shadow-map texels so that the
// shadows' edges stay still while the camera moves.
gl::Mat4 SceneRenderer::fitSun(Vec3 camPos, Vec3 camForward, float fovY, float aspect,
                               Vec3 lightDir) const {
  float d = settings_.shadowDistance;
  float tanY = std::tan(fovY * kDegToRad * 0.5f), tanX = tanY * aspect;
  float halfDepth = d * 0.5f;
  Vec3 centre = camPos + camForward * halfDepth;
  float corner = d * std::sqrt(1 + tanX * tanX + tanY * tanY);
  float radius = std::max(halfDepth, length(camPos + camForward * d - centre) + corner * 0.5f);
  radius = std::max(radius, corner * 0.5f);
  Vec3 up = std::fabs(lightDir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  Vec3 right = normalize(cross(up, lightDir));
  up = cross(lightDir, right);
  float texel = 2 * radius / static_cast<float>(std::max(shadowSize_, 1));
  float cx = std::floor(dot(centre, right) / texel) * texel;
  float cy = std::floor(dot(centre, up) / texel) * texel;
  float cz = dot(centre, lightDir);
  float depthRange = std::max(radius * 2, settings_.shadowCasterHeight + radius);
  // Rows of the light's frame, scaled into the box: x and y to -1..1, depth to -1..1.
  gl::Mat4 m;
  auto row = [&](int r, Vec3 axis, float offset, float half) {
    m.at(r, 0) = axis.x / half;
    m.at(r, 1) = axis.y / half;
    m.at(r, 2) = axis.z / half;
    m.at(r, 3) = -offset / half;
  };
  row(0, right, cx, radius);
  row(1, up, cy, radius);
  // Depth: from cz - depthRange (toward the sun) to cz + radius.
  float zNear = cz - depthRange, zFar = cz + radius;
  m.at(2, 0) = 2 * lightDir.x / (zFar - zNear);
  m.at(2, 1) = 2 * lightDir.y / (zFar - zNear);
  m.at(2, 2) = 2 * lightDir.z / (zFar - zNear);
  m.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return m;
}

// Every particle of every emitter in view as camera-facing squares, sorted into one vertex list
// per texture and drawn blended over the world, depth-tested but not written.
void SceneRenderer::drawParticles(const std::vector<Scene*>& scenes, const gl::Mat4& viewProj,
                                  Quat camRot, TextureCache& textures, FrameStats& stats) {
  float quality = std::clamp(settings_.particles, 0.0f, 1.0f);
  if (quality <= 0) return;
  size_t every = static_cast<size_t>(std::lround(1 / quality));
  Vec3 right = camRot * Vec3{1, 0, 0}, up = camRot * Vec3{0, 1, 0};
  particleBatches_.clear();
  LiveList<ParticleEmitter>::all().forEach([&](ParticleEmitter& e) {
    if (e.particles().empty() || !e.enabled() || !inScenes(e.scene(), scenes) ||
        !e.object().activeInHierarchy())
      return;
    auto it = std::find_if(particleBatches_.begin(), particleBatches_.end(),
                           [&](const ParticleBatch& b) { return b.texture == e.texture; });
    if (it == particleBatches_.end()) {
      particleBatches_.push_back({e.texture, {}});
      it = particleBatches_.end() - 1;
    }
    std::vector<float>& v = it->vertices;
    const auto& list = e.particles();
    for (size_t i = 0; i < list.size(); i += every) {
      const ParticleEmitter::Particle& p = list[i];
      float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      float half = 0.5f * (e.size + (e.sizeEnd - e.size) * t);
      Color c{
          p.start.r + (e.colorEnd.r - p.start.r) * t, p.start.g + (e.colorEnd.g - p.start.g) * t,
          p.start.b + (e.colorEnd.b - p.start.b) * t, p.start.a + (e.colorEnd.a - p.start.a) * t};
      Vec3 r = right * half, u = up * half;
      Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                         p.position - r + u};
      const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int k : {0, 1, 2, 0, 2, 3})
        v.insert(v.end(), {corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1], c.r, c.g,
                           c.b, c.a});
    }
  });
  if (particleBatches_.empty()) return;
  glUseProgram(particleProgram_);
  glUniformMatrix4fv(particleViewProjAt_, 1, GL_FALSE, viewProj.data());
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  for (const ParticleBatch& b : particleBatches_) {
    if (b.vertices.empty()) continue;
    glUniform1f(particleRoundAt_, b.texture ? 0.0f : 1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.get(b.texture));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(float)),
                 b.vertices.data(), GL_STREAM_DRAW);
    GLsizei n = static_cast<GLsizei>(b.vertices.size() / 9);
    glDrawArrays(GL_TRIANGLES, 0, n);
    stats.drawCalls += 1;
    stats.triangles += n / 3;
  }
}

// Binds a surface-blended ground's weights and surfaces (or switches blending off for null).
void SceneRenderer::useSplat(const Material* m, TextureCache& textures) {
  const int* mu = meshUniforms_[program_];
  if (m) {
    int n = static_cast<int>(std::min<size_t>(m->surfaces.size(), 6));
    const SurfaceWeights& w = textures.surfaceWeights(*m->surfaceMap, n, m->surfaceColors);
    glUniform2f(mu[MU::mapSize], static_cast<float>(w.width), static_cast<float>(w.height));
    glUniform1f(mu[MU::tile], m->tileMetres > 0 ? m->tileMetres : 8.0f);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, w.low);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, w.high);
    // Six pictures blended on every ground pixel: filtered anisotropically they cost software GL
    // a whole frame (over 300 ms at 1280x720 on llvmpipe), trilinear keeps them a few ms.
    if (!layerSampler_) {
      glGenSamplers(1, &layerSampler_);
      glSamplerParameteri(layerSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glSamplerParameteri(layerSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glSamplerParameteri(layerSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glSamplerParameteri(layerSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    for (int i = 0; i < 6; ++i) {
      glActiveTexture(static_cast<GLenum>(GL_TEXTURE4 + i));
      glBindTexture(GL_TEXTURE_2D,
                    textures.get(m->surfaces[static_cast<size_t>(std::min(i, n - 1))]));
      glBindSampler(static_cast<GLuint>(4 + i), layerSampler_);
    }
    glActiveTexture(GL_TEXTURE0);
  }
}

// Points the bound mesh's per-instance locations at the frame's instance buffer from `offset`.
void SceneRenderer::bindInstances(size_t offset) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = sizeof(Instance);
  auto at = [&](size_t floats) { return reinterpret_cast<void*>(offset + floats * sizeof(float)); };
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, model) / 4 + 4 * c));
  for (int c = 0; c < 3; ++c)
    glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, normalMat) / 4 + 3 * c));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color) / 4));
}

bool SceneRenderer::draw(Runtime& rt, int width, int height, TextureCache& textures,
                         FrameStats& stats) {
  const int* mu = meshUniforms_[0];
  const int* su = skyUniforms_;
  glViewport(0, 0, width, height);
  std::vector<Scene*> scenes = rt.scenes();
  Camera* cam = firstActive<Camera>(scenes);
  if (!cam) {
    glClearColor(0.08f, 0.08f, 0.09f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return false;
  }
  glClear(GL_DEPTH_BUFFER_BIT);
  textures.setAssetDir(rt.assetDir());

  // Bodies that move in fixed steps are drawn part-way to the next step (see DrawPoses), and the
  // camera goes with whatever it rides on.
  DrawPoses poses(static_cast<float>(rt.clock().stepFraction()));
  DrawPose camPose = poses.ofCamera(cam->object());
  Vec3 camPos = camPose.position;
  Quat camRot = camPose.rotation;
  float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
  float nearZ = std::max(0.01f, cam->nearPlane), farZ = std::max(nearZ + 0.1f, cam->farPlane);
  float fov = std::clamp(cam->fieldOfView, 1.0f, 179.0f);
  gl::Mat4 view = gl::viewMatrix(camPos, camRot);
  gl::Mat4 proj = gl::perspective(fov, aspect, nearZ, farZ);
  gl::Mat4 viewProj = proj * view;

  // Sky: a gradient from the clear colour at the horizon to a deeper blue overhead; an active Sky
  // gives the colour and the fog in place of the camera's.
  const Sky* sky = firstActive<Sky>(scenes);
  Color h = sky ? sky->color : cam->clearColor;
  const float fogDensity = sky ? sky->fogDensity : cam->fogDensity;
  Vec3 horizon{h.r, h.g, h.b};
  Vec3 zenith{h.r * 0.45f, h.g * 0.6f, std::min(1.0f, h.b * 1.05f)};
  Vec3 ground{h.r * 0.75f, h.g * 0.75f, h.b * 0.72f};
  gl::Mat4 rotOnly = view;
  rotOnly.at(0, 3) = rotOnly.at(1, 3) = rotOnly.at(2, 3) = 0;
  gl::Mat4 invSky = gl::inverse(proj * rotOnly);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_);
  glUniformMatrix4fv(su[SU::invViewProj], 1, GL_FALSE, invSky.data());
  glUniform3f(su[SU::horizon], horizon.x, horizon.y, horizon.z);
  glUniform3f(su[SU::zenith], zenith.x, zenith.y, zenith.z);
  glUniform3f(su[SU::ground], ground.x, ground.y, ground.z);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats.drawCalls += 1;
  stats.triangles += 1;

  // Lighting and fog, once per frame.
  Light* light = firstActive<Light>(scenes);
  Vec3 lightDir = normalize(light ? light->object().forward() : settings_.defaultLightDirection);
  Color lc = light ? light->color : Color{1, 0.97f, 0.9f, 1};
  float li = light ? light->intensity : 1.0f;
  Color amb = light ? light->ambient : Color{0.35f, 0.38f, 0.42f, 1};
  for (int v = 0; v < kVariants; ++v) {
    mu = meshUniforms_[v];
    glUseProgram(meshPrograms_[v]);
    glUniformMatrix4fv(mu[MU::viewProj], 1, GL_FALSE, viewProj.data());
    glUniform3f(mu[MU::lightDir], lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(mu[MU::lightColor], lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(mu[MU::ambient], amb.r, amb.g, amb.b);
    glUniform3f(mu[MU::camPos], camPos.x, camPos.y, camPos.z);
    glUniform3f(mu[MU::fogColor], horizon.x, horizon.y, horizon.z);
    switch (settings_.fog) {
      case RenderSettings::Fog::Camera:
        glUniform3f(mu[MU::fog], fogDensity > 0 ? 1.0f : 0.0f, fogDensity, 0);
        break;
      case RenderSettings::Fog::Linear:
        glUniform3f(mu[MU::fog], 2.0f, settings_.fogStart, settings_.fogEnd);
        break;
      case RenderSettings::Fog::None:
        glUniform3f(mu[MU::fog], 0, 0, 0);
        break;
    }
  }
  glActiveTexture(GL_TEXTURE0);

  // The sun's shadow box, fitted to the view.
  const bool shadows = settings_.shadows && shadowProgram_ &&
                       ensureShadowMap(std::clamp(settings_.shadowMapSize, 256, 4096));
  const gl::Mat4 lightViewProj =
      shadows ? fitSun(camPos, camRot * Vec3{0, 0, 1}, fov, aspect, lightDir) : gl::Mat4{};
  // Whether a sphere reaches into the shadow box: each of the box's rows maps its axis to -1..1.
  Vec3 boxAxes[3];
  float boxScales[3];
  for (int k = 0; k < 3; ++k) {
    boxAxes[k] = {lightViewProj.at(k, 0), lightViewProj.at(k, 1), lightViewProj.at(k, 2)};
    boxScales[k] = length(boxAxes[k]);
  }
  auto inShadowBox = [&](Vec3 c, float r) {
    for (int k = 0; k < 3; ++k)
      if (std::fabs(dot(boxAxes[k], c) + lightViewProj.at(k, 3)) - r * boxScales[k] > 1)
        return false;
    return true;
  };

  // Gather the draws; cull whole renderers by a bounding sphere against the view frustum. One out
  // of view but in the shadow box still casts its shadow into the view.
  float tanY = std::tan(fov * kDegToRad * 0.5f), tanX = tanY * aspect;
  float cosY = 1 / std::sqrt(1 + tanY * tanY), cosX = 1 / std::sqrt(1 + tanX * tanX);
  opaque_.clear();
  translucent_.clear();
  casters_.clear();
  LiveList<Renderer>::all().forEach([&](Renderer& r) {
    if (!r.enabled() || !inScenes(r.scene(), scenes)) return;
    SceneObject& o = r.object();
    if (!o.activeInHierarchy()) return;
    const Mesh* mesh = r.mesh;
    Vec3 shift{};  // in the object's frame, before its scale
    if (!mesh || (mesh->shape == "terrain" && mesh->params.empty())) {
      TerrainShape* ts = o.getComponent<TerrainShape>();
      mesh = ts ? terrains_.meshFor(*ts) : nullptr;
      if (mesh) shift = ts->center;
    }
    if (!mesh) return;
    const GpuMesh& g = meshes_.get(*mesh);
    if (g.indexCount == 0) return;
    Vec3 scale = o.worldScale();
    DrawPose pose = poses.of(o);
    Quat rot = pose.rotation;
    Vec3 pos = pose.position + rot * Vec3{shift.x * scale.x, shift.y * scale.y, shift.z * scale.z};
    gl::Mat4 model = gl::poseMatrix(pos, rot, scale);
    Vec3 centre = model.transformPoint((g.boundsMin + g.boundsMax) * 0.5f);
    float maxScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    float radius = length(g.boundsMax - g.boundsMin) * 0.5f * maxScale;
    Vec3 v = view.transformPoint(centre);
    float depth = -v.z;
    const bool inView = !(depth + radius < nearZ || depth - radius > farZ ||
                          std::fabs(v.y) - radius / cosY > depth * tanY ||
                          std::fabs(v.x) - radius / cosX > depth * tanX);
    if (!inView && !(shadows && inShadowBox(centre, radius))) return;
    Draw d{};
    d.mesh = &g;
    std::copy(model.m.begin(), model.m.end(), d.instance.model);
    Vec3 ax = rot * Vec3{1, 0, 0}, ay = rot * Vec3{0, 1, 0}, az = rot * Vec3{0, 0, 1};
    auto inv = [](float f) { return f != 0 ? 1 / f : 0.0f; };
    float sx = inv(scale.x), sy = inv(scale.y), sz = inv(scale.z);
    float nm[9] = {ax.x * sx, ax.y * sx, ax.z * sx, ay.x * sy, ay.y * sy,
                   ay.z * sy, az.x * sz, az.y * sz, az.z * sz};
    std::copy(std::begin(nm), std::end(nm), d.instance.normalMat);
    auto put = [&](const Color& c) {
      d.instance.color[0] = c.r, d.instance.color[1] = c.g, d.instance.color[2] = c.b;
      d.instance.color[3] = c.a;
      if (c.a < 0.999f) {
        if (inView) translucent_.push_back(d);  // see-through: casts no shadow
      } else {
        (inView ? opaque_ : casters_).push_back(d);
      }
    };
    size_t slots = r.slotCount();
    if (slots == 0) {
      // No materials: the renderer's tint over the whole mesh.
      d.sub = {0, g.indexCount};
      d.texture = textures.white();
      put(r.color);
      return;
    }
    for (size_t i = 0; i < slots; ++i) {
      // Slots past the last sub-mesh draw the last one again, over it.
      d.sub = g.submeshes[std::min(i, g.submeshes.size() - 1)];
      const Material* m = r.materialAt(i);
      d.splat =
          settings_.textures && settings_.blendGround && m && m->surfaceMap && !m->surfaces.empty()
              ? m
              : nullptr;
      d.texture = d.splat || !settings_.textures ? textures.white()
                                                 : textures.get(m ? m->mainTexture : nullptr);
      put(m ? m->color : r.color);
    }
  });

  // Opaque draws sorted by state (culling, texture, mesh, sub-mesh), creation order among equals,
  // and each run of equal state drawn as one instanced call. Translucent draws keep their order.
  auto key = [](const Draw& d) {
    return std::make_tuple(d.splat, d.mesh->doubleSided, d.texture, d.mesh->vao, d.sub.firstIndex,
                           d.sub.indexCount);
  };
  std::stable_sort(opaque_.begin(), opaque_.end(),
                   [&](const Draw& a, const Draw& b) { return key(a) < key(b); });
  std::stable_sort(casters_.begin(), casters_.end(),
                   [&](const Draw& a, const Draw& b) { return key(a) < key(b); });
  instances_.clear();
  for (const Draw& d : opaque_) instances_.push_back(d.instance);
  for (const Draw& d : translucent_) instances_.push_back(d.instance);
  for (const Draw& d : casters_) instances_.push_back(d.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);

  // The sun's shadow map: every opaque draw again and the casters out of view, depth only, one
  // instanced call per run.
  if (shadows) {
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(shadowMatrixAt_, 1, GL_FALSE, lightViewProj.data());
    unsigned int vao = 0;
    // `list`'s instances start at instance `first` of the frame's buffer.
    auto depthRuns = [&](const std::vector<Draw>& list, size_t first) {
      for (size_t i = 0; i < list.size();) {
        const Draw& d = list[i];
        size_t n = 1;
        while (i + n < list.size() && list[i + n].mesh == d.mesh &&
               list[i + n].sub.firstIndex == d.sub.firstIndex &&
               list[i + n].sub.indexCount == d.sub.indexCount)
          ++n;
        if (d.mesh->vao != vao) glBindVertexArray(vao = d.mesh->vao);
        bindInstances((first + i) * sizeof(Instance));
        glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(d.sub.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(d.sub.firstIndex) * 4),
            static_cast<GLsizei>(n));
        stats.drawCalls += 1;
        stats.triangles += static_cast<long>(d.sub.indexCount / 3 * n);
        i += n;
      }
    };
    depthRuns(opaque_, 0);
    depthRuns(casters_, opaque_.size() + translucent_.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(0, 0, width, height);
  }
  for (int v = kShadowVariant; shadows && v < kVariants; v = v + 1) {
    if (!(v & kShadowVariant)) continue;
    glUseProgram(meshPrograms_[v]);
    glUniformMatrix4fv(meshUniforms_[v][MU::lightViewProj], 1, GL_FALSE, lightViewProj.data());
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex_ : 0);
  glActiveTexture(GL_TEXTURE0);

  int cull = -1;
  unsigned int boundTexture = 0, boundVao = 0;
  const Material* boundSplat = nullptr;
  const int plain = shadows ? kShadowVariant : 0;  // the variant of draws without blended ground
  auto useProgram = [&](int v) {
    program_ = v;
    mu = meshUniforms_[v];
    glUseProgram(meshPrograms_[v]);
  };
  useProgram(plain);
  auto submit = [&](const std::vector<Draw>& list, size_t base, bool batch) {
    for (size_t i = 0; i < list.size();) {
      const Draw& d = list[i];
      size_t n = 1;
      if (batch)
        while (i + n < list.size() && key(list[i + n]) == key(d)) ++n;
      int wantCull = d.mesh->doubleSided ? 0 : 1;
      if (wantCull != cull) {
        if (wantCull)
          glEnable(GL_CULL_FACE);
        else
          glDisable(GL_CULL_FACE);
        cull = wantCull;
      }
      if (d.splat != boundSplat) {
        useProgram(plain | (d.splat ? kSplatVariant : 0));
        useSplat(boundSplat = d.splat, textures);
        boundTexture = 0;  // making the weights may have bound them on unit 0
      }
      if (d.splat) {
        glUniform4f(mu[MU::mapRect], d.mesh->boundsMin.x, d.mesh->boundsMin.z,
                    std::max(d.mesh->boundsMax.x - d.mesh->boundsMin.x, 1e-3f),
                    std::max(d.mesh->boundsMax.z - d.mesh->boundsMin.z, 1e-3f));
      }
      if (d.texture != boundTexture) glBindTexture(GL_TEXTURE_2D, boundTexture = d.texture);
      if (d.mesh->vao != boundVao) glBindVertexArray(boundVao = d.mesh->vao);
      bindInstances((base + i) * sizeof(Instance));
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(d.sub.indexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(d.sub.firstIndex) * 4),
                              static_cast<GLsizei>(n));
      stats.drawCalls += 1;
      stats.triangles += static_cast<long>(d.sub.indexCount / 3 * n);
      i += n;
    }
  };
  auto cutout = [&](float c) {
    for (int v = 0; v < kVariants; ++v) {
      glUseProgram(meshPrograms_[v]);
      glUniform1f(meshUniforms_[v][MU::cutout], c);
    }
    useProgram(plain);
    boundSplat = nullptr;
  };
  glDepthMask(GL_TRUE);
  cutout(0.5f);
  submit(opaque_, 0, true);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  cutout(0.0f);
  submit(translucent_, opaque_.size(), false);
  drawParticles(scenes, viewProj, camRot, textures, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  return true;
}

}  // namespace vorn::render
