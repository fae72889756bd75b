// The scene renderer's passes over a gathered FrameView: the sun's depth map, opaque, sky,
// translucent (particles are in particle_pass.cpp). Each pass sets the GL state it needs.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/render/scene_renderer.h"

namespace vorn::render {

using shaders::MU;
using shaders::SU;

// One instance buffer for the frame: the opaque draws, the translucent, then the casters.
void SceneRenderer::uploadInstances() {
  instances_.clear();
  for (const auto* list : {&view_.opaque, &view_.translucent, &view_.casters, &view_.depth})
    for (const DrawItem& d : *list) instances_.push_back(d.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(DrawInstance)),
               instances_.data(), GL_STREAM_DRAW);
}

void SceneRenderer::skyPass(FrameStats& stats) {
  const FrameView& v = view_;
  gl::Mat4 rotOnly = v.view;
  rotOnly.at(0, 3) = rotOnly.at(1, 3) = rotOnly.at(2, 3) = 0;
  gl::Mat4 invSky = gl::inverse(v.proj * rotOnly);
  // Behind the opaque world: only where the depth is still the cleared far plane.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  cull_ = -1;
  boundVao_ = 0;
  const int cheap = settings_.cheapShading ? 1 : 0;
  glUseProgram(skyPrograms_[cheap]);
  const int* su = skyUniforms_[cheap];
  glUniformMatrix4fv(su[SU::invViewProj], 1, GL_FALSE, invSky.data());
  glUniform3f(su[SU::horizon], v.horizon.x, v.horizon.y, v.horizon.z);
  glUniform3f(su[SU::zenith], v.zenith.x, v.zenith.y, v.zenith.z);
  glUniform3f(su[SU::ground], v.skyGround.x, v.skyGround.y, v.skyGround.z);
  glBindVertexArray(skyVao_);
  const int vertices = cheap ? shaders::kSkyCheapVertices : 3;
  glDrawArrays(GL_TRIANGLES, 0, vertices);
  stats.drawCalls += 1;
  stats.triangles += vertices / 3;
}

// Camera, lighting and fog into every mesh program, once per frame.
void SceneRenderer::setFrameUniforms() {
  const FrameView& v = view_;
  for (int p = 0; p < kVariants; ++p) {
    if (!meshPrograms_[p]) continue;
    const int* mu = meshUniforms_[p];
    glUseProgram(meshPrograms_[p]);
    glUniformMatrix4fv(mu[MU::viewProj], 1, GL_FALSE, v.viewProj.data());
    glUniform3f(mu[MU::lightDir], v.lightDir.x, v.lightDir.y, v.lightDir.z);
    glUniform3f(mu[MU::lightColor], v.lightColor.x, v.lightColor.y, v.lightColor.z);
    glUniform3f(mu[MU::ambient], v.ambient.x, v.ambient.y, v.ambient.z);
    glUniform3f(mu[MU::camPos], v.camPos.x, v.camPos.y, v.camPos.z);
    glUniform3f(mu[MU::fogColor], v.horizon.x, v.horizon.y, v.horizon.z);
    glUniform3f(mu[MU::fog], v.fog.x, v.fog.y, v.fog.z);
    glUniform1f(mu[MU::detailFar], std::max(0.0f, settings_.groundDetail));
    glUniform1f(mu[MU::staticShadow], v.groundShadows ? 1.0f : 0.0f);
    if (v.shadows && (p & kShadowVariant))
      glUniformMatrix4fv(mu[MU::lightViewProj], 1, GL_FALSE, v.sun.matrix.data());
  }
  glActiveTexture(GL_TEXTURE0);
}

// The sun's depth map around what moves: the view's depth list (FrameView::depth), depth only,
// one instanced call per run of one mesh. Leaves the map bound on unit 1 (or
// nothing, without shadows).
void SceneRenderer::shadowPass(FrameStats& stats) {
  const FrameView& v = view_;
  if (v.shadows) {
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    beginDepthPass(shadowFbo_, shadowSize_, v.sun.matrix);
    unsigned int vao = 0;
    const std::vector<DrawItem>& list = v.depth;
    for (size_t i = 0; i < list.size();) {
      const DrawItem& d = list[i];
      size_t n = runFrom(list, i, sameGeometry);
      if (d.mesh->vao != vao) glBindVertexArray(vao = d.mesh->vao);
      drawRun(d, v.depthBase() + i, n, &stats);
      i += n;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(0, 0, v.width, v.height);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, v.shadows ? shadowTex_ : 0);
  glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::opaquePass(FrameStats& stats) {
  cull_ = -1;
  boundTexture_ = boundVao_ = 0;
  if (!settings_.anisotropic && !plainSampler_) {
    // Pictures repeat; a baked chunk's is clamped, or its far edge bleeds into its near one. Each
    // pixel reads the nearer mip level only (half the reads of blending two).
    glGenSamplers(1, &plainSampler_);
    glGenSamplers(1, &chunkSampler_);
    for (unsigned int sampler : {plainSampler_, chunkSampler_}) {
      const GLint wrap = sampler == chunkSampler_ ? GL_CLAMP_TO_EDGE : GL_REPEAT;
      glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
      glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    }
  }
  glBindSampler(0, settings_.anisotropic ? 0 : plainSampler_);
  glDepthMask(GL_TRUE);
  setCutout(0.5f);
  submit(view_.opaque, 0, true, stats);
}

// Blended over the opaque world in gathered order, depth-tested but not written.
void SceneRenderer::translucentPass(FrameStats& stats) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  setCutout(0.0f);
  submit(view_.translucent, view_.translucentBase(), false, stats);
  glBindSampler(0, 0);
}

void SceneRenderer::useProgram(int variant) {
  program_ = variant;
  glUseProgram(meshPrograms_[variant]);
}

// Fragments under `cutout` alpha are dropped; back to the plain program afterwards.
void SceneRenderer::setCutout(float cutout) {
  for (int p = 0; p < kVariants; ++p) {
    if (!meshPrograms_[p]) continue;
    glUseProgram(meshPrograms_[p]);
    glUniform1f(meshUniforms_[p][MU::cutout], cutout);
  }
  useProgram(plainVariant());
  boundChunk_ = nullptr;
}

// Draws `list` (its instances from `base` in the frame's buffer); with `batch` every run of equal
// state is one instanced call. Only state that changes between draws is set.
void SceneRenderer::submit(const std::vector<DrawItem>& list, size_t base, bool batch,
                           FrameStats& stats) {
  const int plain = plainVariant();  // the variant without baked ground
  for (size_t i = 0; i < list.size();) {
    const DrawItem& d = list[i];
    size_t n = batch ? runFrom(list, i, sameState) : 1;
    int wantCull = d.mesh->doubleSided ? 0 : 1;
    if (wantCull != cull_) {
      if (wantCull)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
      cull_ = wantCull;
    }
    if ((d.chunk != nullptr) != (boundChunk_ != nullptr)) {
      useProgram(plain | (d.chunk ? kBakedVariant : 0));
      if (!settings_.anisotropic) glBindSampler(0, d.chunk ? chunkSampler_ : plainSampler_);
    }
    if (d.chunk && d.chunk != boundChunk_) {
      const MeshChunk& c = *d.chunk;
      glUniform4f(meshUniforms_[program_][MU::chunkRect], c.boundsMin.x, c.boundsMin.z,
                  std::max(c.boundsMax.x - c.boundsMin.x, 1e-3f),
                  std::max(c.boundsMax.z - c.boundsMin.z, 1e-3f));
      glUniform1f(meshUniforms_[program_][MU::tile], d.tile);
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D_ARRAY, d.detail);
      glActiveTexture(GL_TEXTURE3);
      glBindTexture(GL_TEXTURE_2D, d.surfaces);
      glActiveTexture(GL_TEXTURE0);
    }
    boundChunk_ = d.chunk;
    if (d.texture != boundTexture_) glBindTexture(GL_TEXTURE_2D, boundTexture_ = d.texture);
    if (d.mesh->vao != boundVao_) glBindVertexArray(boundVao_ = d.mesh->vao);
    drawRun(d, base + i, n, &stats);
    i += n;
  }
}

void SceneRenderer::drawRun(const DrawItem& d, size_t first, size_t n, FrameStats* stats) {
  bindInstances(first * sizeof(DrawInstance));
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(d.sub.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(d.sub.firstIndex) * 4),
                          static_cast<GLsizei>(n));
  if (!stats) return;
  stats->drawCalls += 1;
  stats->triangles += static_cast<long>(d.sub.indexCount / 3 * n);
}

// Points the bound mesh's per-instance locations at the frame's instance buffer from `offset`.
void SceneRenderer::bindInstances(size_t offset) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = sizeof(DrawInstance);
  auto at = [&](size_t floats) { return reinterpret_cast<void*>(offset + floats * sizeof(float)); };
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(DrawInstance, model) / 4 + 4 * c));
  for (int c = 0; c < 3; ++c)
    glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(DrawInstance, normalMat) / 4 + 3 * c));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawInstance, color) / 4));
}

}  // namespace vorn::render
