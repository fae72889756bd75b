// A ground blended from surfaces, baked the first time it is drawn: per chunk of its mesh, the
// surfaces blended by the surface map into a mipmapped picture, with the sun's visibility past
// the static scenery (renderers marked static in the ground's scene) in its alpha; and one detail
// picture of the surfaces' grain. In play a ground pixel then reads its chunk's picture and, near
// the camera, the detail, in place of the blend's eight reads. The bake is kept while the ground
// is drawn (a level's lifetime); sun, surfaces and scenery are read when it is made.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/physics/shapes.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/components/renderer.h"
#include "engine/scene/live_list.h"

namespace vorn::render {

using shaders::BU;

namespace {
constexpr int kStaticMapSize = 2048;  // over one chunk: about 12 cm a texel in a level
constexpr int kDetailSize = 256;
}  // namespace

bool SceneRenderer::initBake(std::string* error) {
  bakeProgram_ = buildProgram(shaders::kBakeVs, shaders::kBakeFs, error);
  if (!bakeProgram_) return false;
  for (int i = 0; i < BU::count; ++i)
    bakeUniforms_[i] = glGetUniformLocation(bakeProgram_, shaders::kBakeUniformNames[i]);
  // Units: 1 the static casters' depth, 2-3 the surface weights, 4-9 the surfaces.
  glUseProgram(bakeProgram_);
  glUniform1i(bakeUniforms_[BU::staticMap], 1);
  glUniform1i(bakeUniforms_[BU::weightsLow], 2);
  glUniform1i(bakeUniforms_[BU::weightsHigh], 3);
  for (int i = 0; i < 6; ++i) {
    std::string n = "uLayer" + std::to_string(i);
    glUniform1i(glGetUniformLocation(bakeProgram_, n.c_str()), 4 + i);
  }
  detailProgram_ = buildProgram(shaders::kFullScreenVs, shaders::kDetailFs, error);
  if (!detailProgram_) return false;
  glUseProgram(detailProgram_);
  for (int i = 0; i < 6; ++i) {
    std::string n = "uLayer" + std::to_string(i);
    glUniform1i(glGetUniformLocation(detailProgram_, n.c_str()), 4 + i);
  }
  detailSizeAt_ = glGetUniformLocation(detailProgram_, "uSize");
  detailOnlyAt_ = glGetUniformLocation(detailProgram_, "uOnly");
  glUseProgram(0);
  glGenFramebuffers(1, &bakeFbo_);
  glGenVertexArrays(1, &fullScreenVao_);
  return true;
}

void SceneRenderer::forgetBakes(int frames) {
  ++frame_;
  for (auto it = baked_.begin(); it != baked_.end();) {
    if (frames >= 0 && frame_ - it->second.lastUsed <= frames) {
      ++it;
      continue;
    }
    BakedGround& b = it->second;
    glDeleteTextures(static_cast<GLsizei>(b.chunks.size()), b.chunks.data());
    glDeleteTextures(static_cast<GLsizei>(b.surfaces.size()), b.surfaces.data());
    if (b.detail) glDeleteTextures(1, &b.detail);
    it = baked_.erase(it);
  }
}

// The surface weights on units 2-3 and the surfaces on 4-9 (the last repeated past the sixth).
void SceneRenderer::bindSurfaces(const Material& m, TextureCache& textures) {
  int n = static_cast<int>(std::min<size_t>(m.surfaces.size(), 6));
  const SurfaceWeights& w = textures.surfaceWeights(*m.surfaceMap, n, m.surfaceColors);
  glUniform2f(bakeUniforms_[BU::mapSize], static_cast<float>(w.width),
              static_cast<float>(w.height));
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, w.low);
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, w.high);
  if (!layerSampler_) {
    glGenSamplers(1, &layerSampler_);
    glSamplerParameteri(layerSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(layerSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(layerSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(layerSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  for (int i = 0; i < 6; ++i) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE4 + i));
    glBindTexture(GL_TEXTURE_2D, textures.get(m.surfaces[static_cast<size_t>(std::min(i, n - 1))]));
    glBindSampler(static_cast<GLuint>(4 + i), layerSampler_);
  }
  glActiveTexture(GL_TEXTURE0);
}

// Every static renderer in the ground's scene but the ground itself (its hills' shading is the
// sun's angle on them), opaque, as depth-only draws with their bounds.
std::vector<DrawItem> SceneRenderer::staticCasters(const Renderer& ground) {
  std::vector<DrawItem> casters;
  LiveList<Renderer>::all().forEach([&](Renderer& r) {
    if (&r == &ground || !r.isStatic || !r.enabled() || r.scene() != ground.scene() || !r.mesh ||
        !r.object().activeInHierarchy() || r.color.a < 0.999f)
      return;
    const GpuMesh& m = meshes_.get(*r.mesh);
    if (m.indexCount == 0) return;
    DrawPose pose = poses_.of(r.object());
    Vec3 scale = r.object().worldScale();
    gl::Mat4 world = gl::poseMatrix(pose.position, pose.rotation, scale);
    DrawItem d;
    d.mesh = &m;
    d.sub = {0, m.indexCount};
    d.centre = world.transformPoint((m.boundsMin + m.boundsMax) * 0.5f);
    d.radius = length(m.boundsMax - m.boundsMin) * 0.5f *
               std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    std::copy(world.m.begin(), world.m.end(), d.instance.model);
    casters.push_back(d);
  });
  sortByState(casters);
  return casters;
}

// The depth of the casters that reach the sun's box over one chunk (a sphere of `radius` around
// `centre`), into the static map; its matrix in `viewProj`.
void SceneRenderer::bakeStaticShadows(const std::vector<DrawItem>& all, Vec3 centre, float radius,
                                      gl::Mat4* viewProj) {
  SunBox box =
      fitSunToSphere(centre, radius, view_.lightDir, settings_.shadowCasterHeight, kStaticMapSize);
  *viewProj = box.matrix;
  std::vector<DrawItem> casters;
  for (const DrawItem& d : all)
    if (box.reaches(d.centre, d.radius)) casters.push_back(d);
  if (!staticTex_ && !makeDepthTarget(kStaticMapSize, &staticTex_, &staticFbo_)) return;
  beginDepthPass(staticFbo_, kStaticMapSize, *viewProj);
  instances_.clear();
  for (const DrawItem& d : casters) instances_.push_back(d.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(DrawInstance)),
               instances_.data(), GL_STREAM_DRAW);
  for (size_t i = 0; i < casters.size();) {
    const DrawItem& d = casters[i];
    size_t n = runFrom(casters, i, sameGeometry);
    glBindVertexArray(d.mesh->vao);
    drawRun(d, i, n, nullptr);
    i += n;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_DEPTH_TEST);
}

// One repeat of each surface's grain, made from the ground's own surface pictures: one layer of
// an array per surface.
unsigned int SceneRenderer::bakeDetail(const Material& m, TextureCache& textures) {
  const int n = static_cast<int>(std::clamp<size_t>(m.surfaces.size(), 1, 6));
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D_ARRAY, tex);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kDetailSize, kDetailSize, n, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, bakeFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, 0, 0);
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glViewport(0, 0, kDetailSize, kDetailSize);
  glUseProgram(bakeProgram_);  // bindSurfaces sets the map size on the bake program
  bindSurfaces(m, textures);
  glUseProgram(detailProgram_);
  glUniform2f(detailSizeAt_, kDetailSize, kDetailSize);
  glBindVertexArray(fullScreenVao_);
  for (int layer = 0; layer < n; ++layer) {
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, tex, 0, layer);
    glUniform1i(detailOnlyAt_, layer);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glBindTexture(GL_TEXTURE_2D_ARRAY, tex);
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  return tex;
}

const SceneRenderer::BakedGround* SceneRenderer::bakedGround(const Renderer& r, const Material& m,
                                                             const GpuMesh& g,
                                                             const gl::Mat4& model,
                                                             TextureCache& textures) {
  auto [it, fresh] = baked_.try_emplace({&m, &g});
  BakedGround& b = it->second;
  b.lastUsed = frame_;
  if (!fresh) return &b;
  auto began = std::chrono::steady_clock::now();
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  const std::vector<DrawItem> casters = staticCasters(r);
  b.tile = m.tileMetres > 0 ? m.tileMetres : 8.0f;
  b.detail = bakeDetail(m, textures);

  // Each chunk: the static casters' depth over it, then its own triangles drawn flat over its
  // picture.
  const int size = std::clamp(settings_.groundBakeSize, 16, 4096);
  const int* bu = bakeUniforms_;
  DrawInstance inst{};
  std::copy(model.m.begin(), model.m.end(), inst.model);
  Vec3 scale{length(Vec3{model.at(0, 0), model.at(1, 0), model.at(2, 0)}),
             length(Vec3{model.at(0, 1), model.at(1, 1), model.at(2, 1)}),
             length(Vec3{model.at(0, 2), model.at(1, 2), model.at(2, 2)})};
  const float maxScale = std::max({scale.x, scale.y, scale.z});
  for (const MeshChunk& c : g.chunks) {
    gl::Mat4 staticViewProj;
    bakeStaticShadows(casters, model.transformPoint((c.boundsMin + c.boundsMax) * 0.5f),
                      length(c.boundsMax - c.boundsMin) * 0.5f * maxScale + 1, &staticViewProj);
    glUseProgram(bakeProgram_);
    bindSurfaces(m, textures);
    glUniform1f(bu[BU::tile], b.tile);
    glUniform4f(bu[BU::mapRect], g.boundsMin.x, g.boundsMin.z,
                std::max(g.boundsMax.x - g.boundsMin.x, 1e-3f),
                std::max(g.boundsMax.z - g.boundsMin.z, 1e-3f));
    glUniformMatrix4fv(bu[BU::staticViewProj], 1, GL_FALSE, staticViewProj.data());
    glUniform1f(bu[BU::staticOn], 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, staticTex_);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof inst, &inst, GL_STREAM_DRAW);
    glBindVertexArray(g.vao);
    bindInstances(0);
    glBindFramebuffer(GL_FRAMEBUFFER, bakeFbo_);
    glViewport(0, 0, size, size);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    GLuint surfaces = 0;
    glGenTextures(1, &surfaces);
    glBindTexture(GL_TEXTURE_2D, surfaces);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, surfaces, 0);
    const GLenum targets[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, targets);
    glUniform4f(bu[BU::chunkRect], c.boundsMin.x, c.boundsMin.z,
                std::max(c.boundsMax.x - c.boundsMin.x, 1e-3f),
                std::max(c.boundsMax.z - c.boundsMin.z, 1e-3f));
    for (const MeshPatch& p : c.patches)
      glDrawElementsInstanced(
          GL_TRIANGLES, static_cast<GLsizei>(p.lods[0].indexCount), GL_UNSIGNED_INT,
          reinterpret_cast<void*>(static_cast<uintptr_t>(p.lods[0].firstIndex) * 4), 1);
    glBindTexture(GL_TEXTURE_2D, tex);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    b.chunks.push_back(tex);
    b.surfaces.push_back(surfaces);
  }
  for (int i = 0; i < 6; ++i) glBindSampler(static_cast<GLuint>(4 + i), 0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glViewport(0, 0, view_.width, view_.height);
  glBindVertexArray(0);
  glFinish();  // the time below is the bake's, not the next frame's
  lastBakeMs_ +=
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  return &b;
}

}  // namespace vorn::render
