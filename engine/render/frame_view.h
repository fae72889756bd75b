// One frame of the 3D world as the scene renderer sees it before it draws anything: the camera's
// matrices, the sky, fog and sun, and the draw lists (opaque in view, translucent in view, and
// opaque out of view that still cast a shadow into it). The renderer gathers a FrameView, sorts
// it, then runs its passes over it; everything here is plain data and arithmetic, no GL.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/gl_math.h"
#include "engine/render/gl_resources.h"

namespace vorn {
class Scene;
}

namespace vorn::render {

// One drawn copy of a mesh: what the vertex shader reads per instance.
struct DrawInstance {
  float model[16];
  float normalMat[9];
  float color[4];
};

struct DrawItem {
  const MeshChunk* chunk = nullptr;  // a chunk of a baked ground (its picture is `texture`)
  const GpuMesh* mesh = nullptr;
  SubMesh sub;
  unsigned int texture = 0;
  unsigned int detail = 0;    // a baked ground's grain per surface, repeating every `tile` metres
  unsigned int surfaces = 0;  // its chunk's surface with the most weight per texel
  float tile = 8;
  bool isStatic = false;  // its renderer's: its shadows on the ground are baked
  Vec3 centre;            // world bounding sphere
  float radius = 0;
  DrawInstance instance;
};

// The sun's orthographic box: rows 0-2 of `matrix` map the light's frame to -1..1.
struct SunBox {
  gl::Mat4 matrix;
  Vec3 axes[3];  // the rows' axes and their lengths, kept for reaches()
  float scales[3] = {};
  // Whether a sphere reaches into the box.
  bool reaches(Vec3 centre, float radius) const;
};

// The box around a sphere, reaching `casterHeight` metres toward the sun, moved in whole texels
// of a `mapSize` map.
SunBox fitSunToSphere(Vec3 centre, float radius, Vec3 lightDir, float casterHeight, int mapSize);

// The box of the part of the view nearer than `distance` metres, reaching `casterHeight` metres
// toward the sun, moved in whole texels of a `mapSize` map so that shadow edges stay still while
// the camera moves.
SunBox fitSunBox(Vec3 camPos, Vec3 camForward, float fovY, float aspect, Vec3 lightDir,
                 float distance, float casterHeight, int mapSize);

struct FrameView {
  std::vector<Scene*> scenes;
  int width = 1, height = 1;  // the viewport's pixels
  // The camera.
  Vec3 camPos;
  Quat camRot;
  float fovY = 60, aspect = 1, nearZ = 0.3f, farZ = 1000;
  gl::Mat4 view, proj, viewProj;
  // Sky gradient and fog: `fog` is (mode 0 none, 1 exponential, 2 linear; density or start; end).
  Vec3 horizon, zenith, skyGround, fog;
  // The sun: shining along `lightDir`; `lightColor` already scaled by its intensity.
  Vec3 lightDir, lightColor, ambient;
  bool shadows = false;        // the sun's depth map this frame (around what moves)
  bool groundShadows = false;  // static shadows baked into the ground are shown
  SunBox sun;
  // The casters whose shadows are not baked (every renderer not marked static) near the camera:
  // the depth map's box is fitted around them.
  Vec3 liveCentre;
  float liveRadius = -1;  // none yet
  void addLiveCaster(Vec3 centre, float radius);
  std::vector<DrawItem> opaque, translucent;
  std::vector<DrawItem> casters;  // opaque, out of view, casting into it: the shadow map only
  // What the sun's depth map draws, by geometry: of the opaque draws and the casters, each that
  // reaches its box, a static one only where it stands near the live casters (its shadow on the
  // ground is baked; near them it may fall on them), never a baked ground.
  std::vector<DrawItem> depth;
  void gatherDepth(float margin);

 private:
  float tanX_ = 1, tanY_ = 1, cosX_ = 1, cosY_ = 1;

 public:
  // Places the camera: fills the matrices and the frustum's slopes.
  void look(Vec3 position, Quat rotation, float fovYDegrees, float aspectRatio, float near,
            float far);
  // Whether a sphere is at least partly inside the view frustum.
  bool sees(Vec3 centre, float radius) const;
  // Instance buffer order: opaque, then translucent, then casters.
  size_t translucentBase() const { return opaque.size(); }
  size_t castersBase() const { return opaque.size() + translucent.size(); }
  size_t depthBase() const { return castersBase() + casters.size(); }
};

// The level of detail of a part of a terrain (its box `boundsMin`-`boundsMax`) drawn with
// `model`: 0 (every sample) while the camera is within `fullDetail` metres of the box, one level
// more for each doubling of that distance, up to the last level.
int detailLevel(Vec3 boundsMin, Vec3 boundsMax, const gl::Mat4& model, Vec3 camPos,
                float fullDetail);

// Opaque draws sort by state: baked ground or not, culling, texture, mesh, sub-mesh; creation order
// among equals. Every run of equal state is one instanced draw.
bool sameState(const DrawItem& a, const DrawItem& b);
void sortByState(std::vector<DrawItem>& draws);
// The shadow map needs only geometry: the same mesh and sub-mesh, whatever the texture.
bool sameGeometry(const DrawItem& a, const DrawItem& b);
// How many draws from `i` on are one run under `same`.
template <class Same>
size_t runFrom(const std::vector<DrawItem>& list, size_t i, Same same) {
  size_t n = 1;
  while (i + n < list.size() && same(list[i + n], list[i])) ++n;
  return n;
}

}  // namespace vorn::render
