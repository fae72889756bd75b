// The scene renderer's particle pass: every particle of every emitter in the view's scenes as a
// camera-facing square, sorted into one vertex list per texture and drawn blended over the world,
// depth-tested but not written.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/render/particles.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/live_list.h"

namespace vorn::render {

// Builds all the vertices on the CPU in particleBatches_ first, then makes one upload and one draw
// per texture. It reads view_, so the frame's view must be gathered before this runs.
void SceneRenderer::particlePass(TextureCache& textures, FrameStats& stats) {
  const FrameView& view = view_;
  float quality = std::clamp(settings_.particles, 0.0f, 1.0f);
  if (quality <= 0) return;
  // Quality thins the drawing, not the simulation: 0.5 gives 2, so every second particle is drawn,
  // while 0.7 gives 1.43, which rounds to 1 and draws them all.
  size_t every = static_cast<size_t>(std::lround(1 / quality));
  Vec3 right = view.camRot * Vec3{1, 0, 0}, up = view.camRot * Vec3{0, 1, 0};
  particleBatches_.clear();
  LiveList<ParticleEmitter>::all().forEach([&](ParticleEmitter& e) {
    if (e.particles().empty() || !e.enabled() || !e.scene() ||
        std::find(view.scenes.begin(), view.scenes.end(), e.scene()) == view.scenes.end() ||
        !e.object().activeInHierarchy())
      return;
    // Batches are matched by texture pointer, so untextured emitters share the null texture's
    // batch.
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
      // emit() keeps lifetime at 0.05 or more, so this division is defined.
      float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      // Half the side, because the corners lie either side of the centre: sizes 0.2 to 0.4 at t =
      // 0.5 give 0.15.
      float half = 0.5f * (e.size + (e.sizeEnd - e.size) * t);
      Color c{
          p.start.r + (e.colorEnd.r - p.start.r) * t, p.start.g + (e.colorEnd.g - p.start.g) * t,
          p.start.b + (e.colorEnd.b - p.start.b) * t, p.start.a + (e.colorEnd.a - p.start.a) * t};
      Vec3 r = right * half, u = up * half;
      Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                         p.position - r + u};
      const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      // Two triangles share the diagonal from corner 0 to corner 2; at 9 floats a vertex, a
      // particle adds 54 floats.
      for (int k : {0, 1, 2, 0, 2, 3})
        v.insert(v.end(), {corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1], c.r, c.g,
                           c.b, c.a});
    }
  });
  if (particleBatches_.empty()) return;
  glUseProgram(particleProgram_);
  glUniformMatrix4fv(particleViewProjAt_, 1, GL_FALSE, view.viewProj.data());
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Without depth writes, overlapping particles blend instead of cutting each other out. Depth
  // testing is not switched on here, so it must already be on.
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

}  // namespace vorn::render
