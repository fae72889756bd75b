// Draws the 3D world of the loaded scenes: the sky gradient, then every material slot of every
// enabled Renderer whose object is active in the hierarchy and in view, seen from the first enabled
// camera active in the hierarchy and lit by the first such Light (else a default sun). Cameras,
// lights and renderers come from their LiveLists (no scene walk).
//
// A frame runs in steps: gather (camera, sun, and every renderer's slots culled into one
// FrameView), sort (opaque slots by state, so every run of one mesh with one texture is one
// instanced draw), then the passes: sky, the sun's depth map, opaque, translucent, particles. The
// window draws the UI over it. The draw lists and the instance buffer are kept between frames.
// Materials are colour times main texture; fragments under half alpha are cut out, and slots
// whose colour is translucent draw after the opaque ones, blended. Fog is the camera's
// exponential fog unless the settings choose linear fog. A ground blended from surfaces is baked
// the first time it is drawn, with the shadows of the renderers marked static (ground_bake.cpp),
// and drawn chunk by chunk; the sun's depth map covers only the live casters near the camera.
//
// Objects are drawn where DrawPoses puts them: bodies that the physics moves in fixed steps
// part-way to the next step, by the clock's step fraction, carrying their descendants (and the
// camera) along. A Renderer without a mesh, or whose mesh is "terrain" with no heights, on an
// object with a TerrainShape draws the shape's grid (see TerrainMeshes); the mesh's own size is not
// used then.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/draw_pose.h"
#include "engine/render/frame_view.h"
#include "engine/render/gl_resources.h"
#include "engine/render/scene_shaders.h"
#include "engine/render/terrain_meshes.h"
#include "engine/scene/runtime.h"

namespace vorn {
class Renderer;
}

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
  // The depth map is fitted around the renderers not marked static within half `shadowDistance`
  // of the camera, with `shadowMargin` metres around them for what stands near (static scenery's
  // shadows elsewhere are baked into the ground).
  float shadowMargin = 10;
  // A terrain is drawn from every sample of its grid (the ground the wheels drive on) within
  // `terrainDetail` metres of the camera (the follow camera is about 8 m behind the vehicle), from
  // every second one within twice that, and so on.
  float terrainDetail = 20;
  // A baked ground shows the surfaces' grain up to this many metres from the camera (0: none).
  float groundDetail = 45;
  // Texels a side of each baked ground chunk's picture.
  int groundBakeSize = 512;
  // False: pictures are filtered from the nearest mip level only, never anisotropically (a road
  // seen at a grazing angle blurs sooner; much cheaper on a software driver).
  bool anisotropic = true;
  // Share of particles drawn: 1 all, 0.5 every second one, 0 none.
  float particles = 1;
  // False: every surface in its material's plain colour (no pictures, no blended ground).
  bool textures = true;
  // False: a ground blended from surfaces is drawn with its material's own picture instead of its
  // bake (for slow machines).
  bool blendGround = true;
  // True: light and fog worked out per vertex in the pictures' sRGB, not per pixel in linear light,
  // and no shadows (for slow machines: a pixel costs one picture read and a multiply-add).
  bool cheapShading = false;
  // Static scenery whose bounding sphere is under this many pixels in radius is not drawn (0:
  // all is drawn; for slow machines, where each small far object's triangles cost more than its
  // few pixels show).
  float smallestScenery = 0;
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
    forgetBakes(600);
  }

  RenderSettings& settings() { return settings_; }
  MeshCache& meshes() { return meshes_; }
  // What the last draw() gathered (kept until the next one).
  const FrameView& lastView() const { return view_; }

 private:
  // Gathering, no drawing: the camera, sky, fog and sun, then every renderer's slots culled into
  // the view's lists. False when no camera is active.
  bool gatherCamera(Runtime& rt, int width, int height);
  void gatherLight();
  void gatherDraws(TextureCache& textures);
  void addRenderer(Renderer& r, TextureCache& textures);
  // The sun's depth map covers the live casters near the camera and what stands near them.
  void fitShadowToLiveCasters();

  // A ground blended from surfaces is baked once (ground_bake.cpp): per chunk of its mesh, a
  // mipmapped picture of the blend with the static scenery's shadows, and one detail picture.
  struct BakedGround {
    std::vector<unsigned int> chunks;    // textures, one per GpuMesh chunk
    std::vector<unsigned int> surfaces;  // per chunk: the surface with the most weight per texel
    unsigned int detail = 0;             // an array: each surface's grain
    float tile = 8;
    int64_t lastUsed = 0;
  };
  const BakedGround* bakedGround(const Renderer& r, const Material& m, const GpuMesh& g,
                                 const gl::Mat4& model, TextureCache& textures);
  // A terrain's patches, each culled on its own and drawn at its level of detail: with its
  // chunk's baked picture when `ground` is given, else with the slot's texture.
  void addPatches(const DrawItem& slot, const BakedGround* ground, Color color, const GpuMesh& g,
                  const gl::Mat4& model, float maxScale);
  std::vector<DrawItem> staticCasters(const Renderer& ground);
  void bakeStaticShadows(const std::vector<DrawItem>& casters, Vec3 centre, float radius,
                         gl::Mat4* viewProj);
  void bindSurfaces(const Material& m, TextureCache& textures);
  unsigned int bakeDetail(const Material& m, TextureCache& textures);
  void forgetBakes(int frames);
  bool initBake(std::string* error);

  // The passes, in the order draw() runs them.
  void uploadInstances();
  void skyPass(FrameStats& stats);
  void setFrameUniforms();
  void shadowPass(FrameStats& stats);
  void opaquePass(FrameStats& stats);
  void translucentPass(FrameStats& stats);
  void particlePass(TextureCache& textures, FrameStats& stats);

  // Pass helpers.
  void submit(const std::vector<DrawItem>& list, size_t base, bool batch, FrameStats& stats);
  void setCutout(float cutout);
  void useProgram(int variant);
  // The mesh program for draws that are not a baked ground's.
  int plainVariant() const {
    return settings_.cheapShading ? kCheapVariant : view_.shadows ? kShadowVariant : 0;
  }
  void bindInstances(size_t offset);
  // Draws `d`'s sub-mesh `n` times, from instance `first` of the frame's instance buffer, with
  // the draw and its triangles counted in `stats` when given. The mesh's vertex array is bound.
  void drawRun(const DrawItem& d, size_t first, size_t n, FrameStats* stats);
  bool ensureShadowMap(int size);
  // Depth only into `framebuffer` (`size` square) as the sun sees it through `sunViewProj`, with
  // the shadow program bound and the slope bias on.
  void beginDepthPass(unsigned int framebuffer, int size, const gl::Mat4& sunViewProj);

  RenderSettings settings_;
  MeshCache meshes_;
  TerrainMeshes terrains_;
  FrameView view_;
  DrawPoses poses_{0};  // restarted every frame, its memory kept
  std::vector<DrawInstance> instances_;

  struct ParticleBatch {
    const Texture* texture;
    std::vector<float> vertices;  // x y z u v r g b a, six a particle
  };
  std::vector<ParticleBatch> particleBatches_;
  unsigned int particleProgram_ = 0, particleVao_ = 0, particleVbo_ = 0;
  int particleViewProjAt_ = -1, particleRoundAt_ = -1;

  // Variants by their bits; the cheap ones draw no shadows, so 5 and 7 are not built (0).
  static constexpr int kShadowVariant = 1, kBakedVariant = 2, kCheapVariant = 4, kVariants = 8;
  unsigned int meshPrograms_[kVariants] = {};
  int meshUniforms_[kVariants][shaders::MU::count] = {};
  // The state submit() last set, so that runs of equal state set nothing again.
  int program_ = 0;  // the variant in use
  int cull_ = -1;
  unsigned int boundTexture_ = 0, boundVao_ = 0;
  const MeshChunk* boundChunk_ = nullptr;

  std::map<std::pair<const Material*, const GpuMesh*>, BakedGround> baked_;
  int64_t frame_ = 0;
  double lastBakeMs_ = 0;
  unsigned int bakeProgram_ = 0, detailProgram_ = 0, bakeFbo_ = 0, fullScreenVao_ = 0;
  unsigned int staticTex_ = 0, staticFbo_ = 0;
  int bakeUniforms_[shaders::BU::count] = {};
  int detailSizeAt_ = -1, detailOnlyAt_ = -1;

  unsigned int skyPrograms_[2] = {}, skyVao_ = 0, instanceVbo_ = 0;  // full, cheap
  unsigned int shadowProgram_ = 0, shadowFbo_ = 0, shadowTex_ = 0;
  unsigned int layerSampler_ = 0;  // the blended ground's surfaces: trilinear, not anisotropic
  // Unit 0 without anisotropic filtering (settings): pictures, and baked ground chunks.
  unsigned int plainSampler_ = 0, chunkSampler_ = 0;
  int shadowSize_ = 0, shadowMatrixAt_ = -1;
  int skyUniforms_[2][shaders::SU::count] = {};
};

}  // namespace vorn::render
