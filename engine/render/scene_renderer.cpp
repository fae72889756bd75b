#include "engine/render/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/shapes.h"
#include "engine/render/draw_pose.h"
#include "engine/scene/components/camera.h"
#include "engine/scene/components/renderer.h"

namespace vorn::render {
namespace {

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vNormal;
out vec2 vUV;
out vec3 vWorld;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUV = aUV;
  gl_Position = uViewProj * w;
}
)";

const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUV;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // mode (0 none, 1 exp, 2 linear), density or start, end
uniform float uCutout;
out vec4 fragColor;
void main() {
  vec4 albedo = uColor * texture(uTex, vUV);
  if (albedo.a < uCutout) discard;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 c = albedo.rgb * (uAmbient + uLightColor * diffuse);
  float d = length(vWorld - uCamPos);
  float f = 1.0;
  if (uFog.x == 1.0) f = exp(-uFog.y * d);
  else if (uFog.x == 2.0) f = clamp((uFog.z - d) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(uFogColor, c, f), albedo.a);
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

const char* const kMeshUniformNames[] = {"uModel",  "uViewProj", "uNormalMat",  "uTex",
                                         "uColor",  "uLightDir", "uLightColor", "uAmbient",
                                         "uCamPos", "uFogColor", "uFog",        "uCutout"};
struct MU {
  enum {
    model,
    viewProj,
    normalMat,
    tex,
    color,
    lightDir,
    lightColor,
    ambient,
    camPos,
    fogColor,
    fog,
    cutout
  };
};
const char* const kSkyUniformNames[] = {"uInvViewProj", "uHorizon", "uZenith", "uGround"};
struct SU {
  enum { invViewProj, horizon, zenith, ground };
};

template <class T>
T* firstActive(const std::vector<Scene*>& scenes) {
  T* found = nullptr;
  for (Scene* s : scenes) {
    s->forEachObject([&](SceneObject& o) {
      if (found) return;
      T* c = o.getComponent<T>();
      if (c && c->enabled() && o.activeInHierarchy()) found = c;
    });
    if (found) break;
  }
  return found;
}

struct Draw {
  const GpuMesh* mesh;
  SubMesh sub;
  gl::Mat4 model;
  float normalMat[9];
  Color color;
  unsigned int texture;
};

}  // namespace

SceneRenderer::~SceneRenderer() {
  if (meshProgram_) glDeleteProgram(meshProgram_);
  if (skyProgram_) glDeleteProgram(skyProgram_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool SceneRenderer::init(std::string* error) {
  meshProgram_ = buildProgram(kMeshVs, kMeshFs, error);
  skyProgram_ = meshProgram_ ? buildProgram(kSkyVs, kSkyFs, error) : 0;
  if (!meshProgram_ || !skyProgram_) return false;
  for (size_t i = 0; i < std::size(kMeshUniformNames); ++i)
    meshUniforms_[i] = glGetUniformLocation(meshProgram_, kMeshUniformNames[i]);
  for (size_t i = 0; i < std::size(kSkyUniformNames); ++i)
    skyUniforms_[i] = glGetUniformLocation(skyProgram_, kSkyUniformNames[i]);
  glGenVertexArrays(1, &skyVao_);
  return true;
}

bool SceneRenderer::draw(Runtime& rt, int width, int height, TextureCache& textures,
                         FrameStats& stats) {
  const int* mu = meshUniforms_;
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

  // Sky: a gradient from the camera's clear colour at the horizon to a deeper blue overhead.
  Color h = cam->clearColor;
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
  glUseProgram(meshProgram_);
  glUniformMatrix4fv(mu[MU::viewProj], 1, GL_FALSE, viewProj.data());
  glUniform3f(mu[MU::lightDir], lightDir.x, lightDir.y, lightDir.z);
  glUniform3f(mu[MU::lightColor], lc.r * li, lc.g * li, lc.b * li);
  glUniform3f(mu[MU::ambient], amb.r, amb.g, amb.b);
  glUniform3f(mu[MU::camPos], camPos.x, camPos.y, camPos.z);
  glUniform3f(mu[MU::fogColor], horizon.x, horizon.y, horizon.z);
  switch (settings_.fog) {
    case RenderSettings::Fog::Camera:
      glUniform3f(mu[MU::fog], cam->fogDensity > 0 ? 1.0f : 0.0f, cam->fogDensity, 0);
      break;
    case RenderSettings::Fog::Linear:
      glUniform3f(mu[MU::fog], 2.0f, settings_.fogStart, settings_.fogEnd);
      break;
    case RenderSettings::Fog::None:
      glUniform3f(mu[MU::fog], 0, 0, 0);
      break;
  }
  glUniform1i(mu[MU::tex], 0);
  glActiveTexture(GL_TEXTURE0);

  // Gather the draws; cull whole renderers by a bounding sphere against the view frustum.
  float tanY = std::tan(fov * kDegToRad * 0.5f), tanX = tanY * aspect;
  float cosY = 1 / std::sqrt(1 + tanY * tanY), cosX = 1 / std::sqrt(1 + tanX * tanX);
  std::vector<Draw> opaque, translucent;
  for (Scene* s : scenes) {
    s->forEachObject([&](SceneObject& o) {
      Renderer* r = o.getComponent<Renderer>();
      if (!r || !r->enabled() || !o.activeInHierarchy()) return;
      const Mesh* mesh = r->mesh;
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
      Vec3 pos =
          pose.position + rot * Vec3{shift.x * scale.x, shift.y * scale.y, shift.z * scale.z};
      gl::Mat4 model = gl::poseMatrix(pos, rot, scale);
      Vec3 centre = model.transformPoint((g.boundsMin + g.boundsMax) * 0.5f);
      float maxScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
      float radius = length(g.boundsMax - g.boundsMin) * 0.5f * maxScale;
      Vec3 v = view.transformPoint(centre);
      float depth = -v.z;
      if (depth + radius < nearZ || depth - radius > farZ) return;
      if (std::fabs(v.y) - radius / cosY > depth * tanY) return;
      if (std::fabs(v.x) - radius / cosX > depth * tanX) return;
      Draw d{};
      d.mesh = &g;
      d.model = model;
      Vec3 ax = rot * Vec3{1, 0, 0}, ay = rot * Vec3{0, 1, 0}, az = rot * Vec3{0, 0, 1};
      auto inv = [](float f) { return f != 0 ? 1 / f : 0.0f; };
      float sx = inv(scale.x), sy = inv(scale.y), sz = inv(scale.z);
      float nm[9] = {ax.x * sx, ax.y * sx, ax.z * sx, ay.x * sy, ay.y * sy,
                     ay.z * sy, az.x * sz, az.y * sz, az.z * sz};
      std::copy(std::begin(nm), std::end(nm), d.normalMat);
      size_t slots = r->slotCount();
      if (slots == 0) {
        // No materials: the renderer's tint over the whole mesh.
        d.sub = {0, g.indexCount};
        d.color = r->color;
        d.texture = textures.white();
        (d.color.a < 0.999f ? translucent : opaque).push_back(d);
        return;
      }
      for (size_t i = 0; i < slots; ++i) {
        // Slots past the last sub-mesh draw the last one again, over it.
        d.sub = g.submeshes[std::min(i, g.submeshes.size() - 1)];
        const Material* m = r->materialAt(i);
        d.color = m ? m->color : r->color;
        d.texture = textures.get(m ? m->mainTexture : nullptr);
        (d.color.a < 0.999f ? translucent : opaque).push_back(d);
      }
    });
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  auto submit = [&](const Draw& d) {
    if (d.mesh->doubleSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    glUniformMatrix4fv(mu[MU::model], 1, GL_FALSE, d.model.data());
    glUniformMatrix3fv(mu[MU::normalMat], 1, GL_FALSE, d.normalMat);
    glUniform4f(mu[MU::color], d.color.r, d.color.g, d.color.b, d.color.a);
    glBindTexture(GL_TEXTURE_2D, d.texture);
    glBindVertexArray(d.mesh->vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.sub.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(d.sub.firstIndex) * 4));
    stats.drawCalls += 1;
    stats.triangles += d.sub.indexCount / 3;
  };
  glDepthMask(GL_TRUE);
  glUniform1f(mu[MU::cutout], 0.5f);
  for (const Draw& d : opaque) submit(d);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glUniform1f(mu[MU::cutout], 0.0f);
  for (const Draw& d : translucent) submit(d);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  return true;
}

}  // namespace vorn::render
