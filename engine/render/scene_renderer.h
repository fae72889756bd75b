// Draws the 3D world of the loaded scenes: the sky gradient, then every material slot of every
// enabled Renderer whose object is active in the hierarchy and in view, seen from the first enabled
// camera active in the hierarchy and lit by the first such Light (else a default sun). Cameras,
// lights and renderers come from their LiveLists (no scene walk); opaque slots are sorted by
// state and every run of one mesh with one texture is one instanced draw; the draw lists and the
// instance buffer are kept and refilled each frame.
// Materials are colour times main texture; fragments under half alpha are cut out, and slots
// whose colour is translucent draw after the opaque ones, blended. Fog is the camera's
// exponential fog unless the settings choose linear fog.
//
// Objects are drawn where DrawPoses puts them: bodies that the physics moves in fixed steps
// part-way to the next step, by the clock's step fraction, carrying their descendants (and the
// camera) along. A Renderer without a mesh, or whose mesh is "terrain" with no heights, on an
// object with a TerrainShape draws the shape's grid (see TerrainMeshes); the mesh's own size is not
// used then.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/gl_math.h"
#include "engine/render/gl_resources.h"
#include "engine/render/terrain_meshes.h"
#include "engine/scene/runtime.h"

namespace vorn::render {

struct RenderSettings {
  enum class Fog { Camera, Linear, None };
  Fog fog = Fog::Camera;  // Camera: exp(-fogDensity * distance) with the camera's density
  float fogStart = 50, fogEnd = 400;  // metres, Linear only
  // The sun when the scene has no Light: shining along this direction.
  Vec3 defaultLightDirection{0.35f, -1.0f, 0.45f};
  // The sun's shadow: a depth map of the opaque draws over the first `shadowDistance` metres of
  // the view, `shadowMapSize` texels square; casters up to `shadowCasterHeight` metres toward the
  // sun from that part of the view are in it. Off (or a smaller map) for slow machines.
  bool shadows = true;
  int shadowMapSize = 1024;
  float shadowDistance = 60;
  float shadowCasterHeight = 80;
  // Share of particles drawn: 1 all, 0.5 every second one, 0 none.
  float particles = 1;
  // False: every surface in its material's plain colour (no pictures, no blended ground).
  bool textures = true;
  // False: a ground blended from surfaces is drawn with its material's own picture instead, one
  // texture read a pixel in place of the blend's seven (for slow machines).
  bool blendGround = true;
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool init(std::string* error);
  // Clears the viewport and draws; false when there is no camera (only cleared).
  bool draw(Runtime& rt, int width, int height, TextureCache& textures, FrameStats& stats);
  void endFrame() {
    meshes_.endFrame();
    terrains_.endFrame();
  }

  RenderSettings& settings() { return settings_; }
  MeshCache& meshes() { return meshes_; }

 private:
  RenderSettings settings_;
  MeshCache meshes_;
  TerrainMeshes terrains_;
  // One drawn copy of a mesh: what the vertex shader reads per instance.
  struct Instance {
    float model[16];
    float normalMat[9];
    float color[4];
  };
  struct Draw {
    const Material* splat;  // a ground blended from surfaces, else null
    const GpuMesh* mesh;
    SubMesh sub;
    unsigned int texture;
    Instance instance;
  };
  void bindInstances(size_t offset);
  void useSplat(const Material* m, TextureCache& textures);
  void drawParticles(const std::vector<Scene*>& scenes, const gl::Mat4& viewProj, Quat camRot,
                     TextureCache& textures, FrameStats& stats);
  struct ParticleBatch {
    const Texture* texture;
    std::vector<float> vertices;  // x y z u v r g b a, six a particle
  };
  std::vector<ParticleBatch> particleBatches_;
  unsigned int particleProgram_ = 0, particleVao_ = 0, particleVbo_ = 0;
  int particleViewProjAt_ = -1, particleRoundAt_ = -1;
  bool ensureShadowMap(int size);
  gl::Mat4 fitSun(Vec3 camPos, Vec3 camForward, float fovY, float aspect, Vec3 lightDir) const;

  std::vector<Draw> opaque_, translucent_;
  std::vector<Draw> casters_;  // opaque, out of view, casting into it: drawn to the shadow map only
  std::vector<Instance> instances_;
  static constexpr int kShadowVariant = 1, kSplatVariant = 2, kVariants = 4;
  unsigned int meshPrograms_[kVariants] = {};
  int program_ = 0;  // the variant in use
  unsigned int skyProgram_ = 0, skyVao_ = 0, instanceVbo_ = 0;
  unsigned int shadowProgram_ = 0, shadowFbo_ = 0, shadowTex_ = 0;
  unsigned int layerSampler_ = 0;  // the blended ground's surfaces: trilinear, not anisotropic
  int shadowSize_ = 0, shadowMatrixAt_ = -1;
  int meshUniforms_[kVariants][19] = {};
  int skyUniforms_[4] = {};
};

}  // namespace vorn::render
