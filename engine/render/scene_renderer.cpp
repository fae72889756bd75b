#include "engine/render/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/shapes.h"
#include "engine/scene/components/camera.h"
#include "engine/scene/components/renderer.h"
#include "engine/scene/live_list.h"

namespace vorn::render {
namespace {

// The first enabled, active-in-hierarchy component of the listed type, scenes in order and each
// scene's components in creation order.
template <class T>
T* firstActive(const std::vector<Scene*>& scenes) {
  for (Scene* s : scenes) {
    // The loop over components has no early exit, so the !found test is what keeps the first
    // match.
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
  if (plainSampler_) glDeleteSamplers(1, &plainSampler_);
  if (chunkSampler_) glDeleteSamplers(1, &chunkSampler_);
  forgetBakes(-1);
  if (bakeProgram_) glDeleteProgram(bakeProgram_);
  if (detailProgram_) glDeleteProgram(detailProgram_);
  if (bakeFbo_) glDeleteFramebuffers(1, &bakeFbo_);
  if (staticFbo_) glDeleteFramebuffers(1, &staticFbo_);
  if (staticTex_) glDeleteTextures(1, &staticTex_);
  if (fullScreenVao_) glDeleteVertexArrays(1, &fullScreenVao_);
  for (unsigned int p : meshPrograms_)
    if (p) glDeleteProgram(p);
  for (unsigned int p : skyPrograms_)
    if (p) glDeleteProgram(p);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool SceneRenderer::init(std::string* error) {
  // One program per combination of shadows, baked ground and cheap shading: software drivers run
  // both sides of a branch, so what a draw does not need is left out of its program altogether.
  auto body = [](const char* source) {
    return std::string(source).substr(std::string(source).find('\n') + 1);
  };
  const std::string vsBody = body(shaders::kMeshVs), fsBody = body(shaders::kMeshFs);
  for (int v = 0; v < kVariants; ++v) {
    if ((v & kCheapVariant) && (v & kShadowVariant)) continue;
    const std::string defines =
        std::string("#version 330 core\n") + (v & kShadowVariant ? "#define SHADOWS\n" : "") +
        (v & kBakedVariant ? "#define BAKED\n" : "") + (v & kCheapVariant ? "#define CHEAP\n" : "");
    meshPrograms_[v] = buildProgram((defines + vsBody).c_str(), (defines + fsBody).c_str(), error);
    if (!meshPrograms_[v]) return false;
    int* u = meshUniforms_[v];
    for (size_t i = 0; i < std::size(shaders::kMeshUniformNames); ++i)
      u[i] = glGetUniformLocation(meshPrograms_[v], shaders::kMeshUniformNames[i]);
    // Texture units: 0 the main texture (a baked chunk's picture), 1 the sun's depth map, 2 the
    // baked ground's detail, 3 its chunk's surfaces.
    glUseProgram(meshPrograms_[v]);
    glUniform1i(u[shaders::MU::tex], 0);
    glUniform1i(u[shaders::MU::shadowMap], 1);
    glUniform1i(u[shaders::MU::detail], 2);
    glUniform1i(u[shaders::MU::surfaces], 3);
  }
  glUseProgram(0);
  for (int cheap = 0; cheap < 2; ++cheap) {
    const std::string defines =
        std::string("#version 330 core\n") + (cheap ? "#define CHEAP\n" : "");
    skyPrograms_[cheap] = buildProgram((defines + body(shaders::kSkyVs)).c_str(),
                                       (defines + body(shaders::kSkyFs)).c_str(), error);
    if (!skyPrograms_[cheap]) return false;
    for (size_t i = 0; i < std::size(shaders::kSkyUniformNames); ++i)
      skyUniforms_[cheap][i] =
          glGetUniformLocation(skyPrograms_[cheap], shaders::kSkyUniformNames[i]);
  }
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &instanceVbo_);
  shadowProgram_ = buildProgram(shaders::kShadowVs, shaders::kShadowFs, error);
  if (!shadowProgram_) return false;
  particleProgram_ = buildProgram(shaders::kParticleVs, shaders::kParticleFs, error);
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
  return initBake(error);
}

bool SceneRenderer::ensureShadowMap(int size) {
  if (size == shadowSize_ && shadowFbo_) return true;
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  shadowTex_ = shadowFbo_ = 0;
  shadowSize_ = size;
  return makeDepthTarget(size, &shadowTex_, &shadowFbo_);
}

void SceneRenderer::beginDepthPass(unsigned int framebuffer, int size,
                                   const gl::Mat4& sunViewProj) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, size, size);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(shadowProgram_);
  glUniformMatrix4fv(shadowMatrixAt_, 1, GL_FALSE, sunViewProj.data());
}

bool SceneRenderer::draw(Runtime& rt, int width, int height, TextureCache& textures,
                         FrameStats& stats) {
  glViewport(0, 0, width, height);
  lastBakeMs_ = 0;
  if (!gatherCamera(rt, width, height)) {
    glClearColor(0.08f, 0.08f, 0.09f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return false;
  }
  glClear(GL_DEPTH_BUFFER_BIT);
  textures.setAssetDir(rt.assetDir());
  gatherLight();
  gatherDraws(textures);
  sortByState(view_.opaque);
  sortByState(view_.casters);  // translucent draws keep their order
  view_.gatherDepth(std::max(0.0f, settings_.shadowMargin));
  // The ground's chunks (after everything else, each its own picture) nearest first, so that a
  // hill hides what lies behind it before that is shaded.
  auto chunks = std::partition_point(view_.opaque.begin(), view_.opaque.end(),
                                     [](const DrawItem& d) { return !d.chunk; });
  auto away = [&](const DrawItem& d) {
    return dot(d.centre - view_.camPos, d.centre - view_.camPos);
  };
  std::sort(chunks, view_.opaque.end(),
            [&](const DrawItem& a, const DrawItem& b) { return away(a) < away(b); });

  setFrameUniforms();
  uploadInstances();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  shadowPass(stats);
  opaquePass(stats);
  skyPass(stats);
  translucentPass(stats);
  particlePass(textures, stats);
  stats.bakeMs += lastBakeMs_;
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  return true;
}

bool SceneRenderer::gatherCamera(Runtime& rt, int width, int height) {
  FrameView& v = view_;
  v.scenes = rt.scenes();
  v.width = width;
  v.height = height;
  Camera* cam = firstActive<Camera>(v.scenes);
  if (!cam) return false;
  // Bodies that move in fixed steps are drawn part-way to the next step (see DrawPoses), and the
  // camera goes with whatever it rides on.
  poses_.restart(static_cast<float>(rt.clock().stepFraction()));
  DrawPose camPose = poses_.ofCamera(cam->object());
  float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
  float nearZ = std::max(0.01f, cam->nearPlane), farZ = std::max(nearZ + 0.1f, cam->farPlane);
  v.look(camPose.position, camPose.rotation, std::clamp(cam->fieldOfView, 1.0f, 179.0f), aspect,
         nearZ, farZ);
  // Sky: a gradient from the clear colour at the horizon to a deeper blue overhead; the fog fades
  // to the horizon's colour. An active Sky gives the colour and the fog in place of the camera's.
  const Sky* sky = firstActive<Sky>(v.scenes);
  Color h = sky ? sky->color : cam->clearColor;
  const float fogDensity = sky ? sky->fogDensity : cam->fogDensity;
  v.horizon = {h.r, h.g, h.b};
  v.zenith = {h.r * 0.45f, h.g * 0.6f, std::min(1.0f, h.b * 1.05f)};
  v.skyGround = {h.r * 0.75f, h.g * 0.75f, h.b * 0.72f};
  switch (settings_.fog) {
    case RenderSettings::Fog::Camera:
      v.fog = {fogDensity > 0 ? 1.0f : 0.0f, fogDensity, 0};
      break;
    case RenderSettings::Fog::Linear:
      v.fog = {2.0f, settings_.fogStart, settings_.fogEnd};
      break;
    case RenderSettings::Fog::None:
      v.fog = {};
      break;
  }
  return true;
}

void SceneRenderer::gatherLight() {
  FrameView& v = view_;
  Light* light = firstActive<Light>(v.scenes);
  v.lightDir = normalize(light ? light->object().forward() : settings_.defaultLightDirection);
  Color lc = light ? light->color : Color{1, 0.97f, 0.9f, 1};
  float li = light ? light->intensity : 1.0f;
  Color amb = light ? light->ambient : Color{0.35f, 0.38f, 0.42f, 1};
  v.lightColor = {lc.r * li, lc.g * li, lc.b * li};
  v.ambient = {amb.r, amb.g, amb.b};
  // Until the live casters are known, the sun's box over the near part of the view: what casts
  // into it is gathered, and the depth map's own box is fitted inside it after the gathering.
  v.shadows = settings_.shadows && !settings_.cheapShading && shadowProgram_ &&
              ensureShadowMap(std::clamp(settings_.shadowMapSize, 256, 4096));
  v.groundShadows = settings_.shadows && !settings_.cheapShading;
  v.liveRadius = -1;
  v.sun = v.shadows ? fitSunBox(v.camPos, v.camRot * Vec3{0, 0, 1}, v.fovY, v.aspect, v.lightDir,
                                settings_.shadowDistance, settings_.shadowCasterHeight, shadowSize_)
                    : SunBox{};
}

// Every enabled renderer whose object is active in the loaded scenes, culled whole by a bounding
// sphere against the view; one out of view but in the sun's box still casts its shadow into it.
void SceneRenderer::gatherDraws(TextureCache& textures) {
  view_.opaque.clear();
  view_.translucent.clear();
  view_.casters.clear();
  LiveList<Renderer>::all().forEach([&](Renderer& r) {
    if (!r.enabled() || !inScenes(r.scene(), view_.scenes)) return;
    if (!r.object().activeInHierarchy()) return;
    addRenderer(r, textures);
  });
  fitShadowToLiveCasters();
}

// The depth map's box: around the live casters near the camera, with a margin for what stands
// near them; with none there, no depth map (the baked shadows stay).
void SceneRenderer::fitShadowToLiveCasters() {
  FrameView& v = view_;
  if (!v.shadows) return;
  if (v.liveRadius < 0) {
    v.shadows = false;
    return;
  }
  v.sun = fitSunToSphere(v.liveCentre, v.liveRadius + std::max(0.0f, settings_.shadowMargin),
                         v.lightDir, settings_.shadowCasterHeight, shadowSize_);
}

void SceneRenderer::addRenderer(Renderer& r, TextureCache& textures) {
  FrameView& v = view_;
  SceneObject& o = r.object();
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
  DrawPose pose = poses_.of(o);
  Quat rot = pose.rotation;
  Vec3 pos = pose.position + rot * Vec3{shift.x * scale.x, shift.y * scale.y, shift.z * scale.z};
  gl::Mat4 model = gl::poseMatrix(pos, rot, scale);
  Vec3 centre = model.transformPoint((g.boundsMin + g.boundsMax) * 0.5f);
  float maxScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  float radius = length(g.boundsMax - g.boundsMin) * 0.5f * maxScale;
  bool inView = v.sees(centre, radius);
  if (inView && r.isStatic && settings_.smallestScenery > 0) {
    // Static scenery smaller than a few pixels across at this distance is left out.
    const float depth = -v.view.transformPoint(centre).z;
    const float pixels =
        radius * static_cast<float>(v.height) / (2 * depth * std::tan(v.fovY * 0.00872665f));
    if (depth > radius && pixels < settings_.smallestScenery) inView = false;
  }
  if (v.shadows && !r.isStatic && length(centre - v.camPos) < settings_.shadowDistance * 0.5f)
    v.addLiveCaster(centre, radius);
  if (!inView && !(v.shadows && v.sun.reaches(centre, radius))) return;
  DrawItem d{};
  d.isStatic = r.isStatic;
  d.mesh = &g;
  d.centre = centre;
  d.radius = radius;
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
      if (inView) v.translucent.push_back(d);  // see-through: casts no shadow
    } else {
      (inView ? v.opaque : v.casters).push_back(d);
    }
  };
  size_t slots = r.slotCount();
  if (slots == 0) {
    // No materials: the renderer's tint over the whole mesh.
    d.texture = textures.white();
    if (g.patched && r.color.a >= 0.999f) {
      addPatches(d, nullptr, r.color, g, model, maxScale);
      return;
    }
    d.sub = g.patched ? g.submeshes[0] : SubMesh{0, g.indexCount};
    put(r.color);
    return;
  }
  for (size_t i = 0; i < slots; ++i) {
    // Slots past the last sub-mesh draw the last one again, over it.
    d.sub = g.submeshes[std::min(i, g.submeshes.size() - 1)];
    const Material* m = r.materialAt(i);
    const BakedGround* ground =
        settings_.textures && settings_.blendGround && m && m->surfaceMap && !m->surfaces.empty()
            ? bakedGround(r, *m, g, model, textures)
            : nullptr;
    if (ground) {
      addPatches(d, ground, m->color, g, model, maxScale);
      continue;
    }
    d.texture = !settings_.textures ? textures.white() : textures.get(m ? m->mainTexture : nullptr);
    Color c = m ? m->color : r.color;
    if (g.patched && c.a >= 0.999f)
      addPatches(d, nullptr, c, g, model, maxScale);
    else
      put(c);
  }
}

// Each patch of a terrain culled on its own and drawn at the level of detail its distance from
// the camera calls for, with its chunk's baked picture when the ground is baked. A chunk far
// enough to be drawn coarser than every sample's second is drawn whole at its own level.
// Neighbouring parts in view at one level are one draw (within a chunk, when baked: its picture
// is the chunk's). A baked ground casts no shadow: parts out of view are left out.
void SceneRenderer::addPatches(const DrawItem& slot, const BakedGround* ground, Color c,
                               const GpuMesh& g, const gl::Mat4& model, float maxScale) {
  FrameView& v = view_;
  DrawItem run = slot;
  bool open = false, runInView = false;
  Vec3 lo, hi;
  auto flush = [&] {
    if (!open) return;
    run.centre = model.transformPoint((lo + hi) * 0.5f);
    run.radius = length(hi - lo) * 0.5f * maxScale;
    (runInView ? v.opaque : v.casters).push_back(run);
    open = false;
  };
  run.instance.color[0] = c.r, run.instance.color[1] = c.g, run.instance.color[2] = c.b;
  run.instance.color[3] = 1;
  for (size_t k = 0; k < g.chunks.size(); ++k) {
    if (ground) {
      flush();
      run.chunk = &g.chunks[k];
      run.texture = ground->chunks[k];
      run.detail = ground->detail;
      run.surfaces = ground->surfaces[k];
      run.tile = ground->tile;
    }
    const MeshChunk& chunk = g.chunks[k];
    const int chunkLevel =
        detailLevel(chunk.boundsMin, chunk.boundsMax, model, v.camPos, settings_.terrainDetail);
    auto add = [&](Vec3 bmin, Vec3 bmax, SubMesh sub) {
      Vec3 centre = model.transformPoint((bmin + bmax) * 0.5f);
      float radius = length(bmax - bmin) * 0.5f * maxScale;
      bool inView = v.sees(centre, radius);
      if (!inView && (ground || !(v.shadows && v.sun.reaches(centre, radius)))) {
        flush();
        return;
      }
      if (open && inView == runInView &&
          run.sub.firstIndex + run.sub.indexCount == sub.firstIndex) {
        run.sub.indexCount += sub.indexCount;
        lo = {std::min(lo.x, bmin.x), std::min(lo.y, bmin.y), std::min(lo.z, bmin.z)};
        hi = {std::max(hi.x, bmax.x), std::max(hi.y, bmax.y), std::max(hi.z, bmax.z)};
        return;
      }
      flush();
      open = true;
      runInView = inView;
      run.sub = sub;
      lo = bmin;
      hi = bmax;
    };
    if (chunkLevel >= 2) {
      const SubMesh& first = chunk.patches.front().lods[chunkLevel];
      const SubMesh& last = chunk.patches.back().lods[chunkLevel];
      add(chunk.boundsMin, chunk.boundsMax,
          {first.firstIndex, last.firstIndex + last.indexCount - first.firstIndex});
      continue;
    }
    for (const MeshPatch& p : chunk.patches)
      add(p.boundsMin, p.boundsMax,
          p.lods[detailLevel(p.boundsMin, p.boundsMax, model, v.camPos, settings_.terrainDetail)]);
  }
  flush();
}

}  // namespace vorn::render
