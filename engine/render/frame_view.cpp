/*
 * Prepares one frame's view: camera matrices, the visibility test, the box that the sun's shadow
 * map covers, terrain detail and the order of draws. look() comes first, because sees() works from
 * the matrix, range and angles it stores. Moving casters are merged into one sphere by
 * addLiveCaster(), and gatherDepth() reads that sphere, the sun box and the gathered draw lists,
 * so all of these must be ready before it runs. Sorting and the matching comparisons share their
 * keys, so equal draws end up side by side.
 */
#include "engine/render/frame_view.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace vorn::render {

// Each scale turns a world radius into box units. With a half-width of 50 the scale is 0.02, so a
// sphere of radius 10 is kept until its centre passes 1.2.
bool SunBox::reaches(Vec3 c, float r) const {
  for (int k = 0; k < 3; ++k)
    if (std::fabs(dot(axes[k], c) + matrix.at(k, 3)) - r * scales[k] > 1) return false;
  return true;
}

// The sun's view of a sphere around the part of the camera's view nearer than the shadow
// distance.
SunBox fitSunBox(Vec3 camPos, Vec3 camForward, float fovY, float aspect, Vec3 lightDir,
                 float distance, float casterHeight, int mapSize) {
  float d = distance;
  float tanY = std::tan(fovY * kDegToRad * 0.5f), tanX = tanY * aspect;
  float halfDepth = d * 0.5f;
  Vec3 centre = camPos + camForward * halfDepth;
  // Distance from the camera to a far corner. The radius built from it depends on distance, field
  // of view and aspect, not on where the camera points, so turning the camera leaves the shadow
  // texel size alone, up to rounding.
  float corner = d * std::sqrt(1 + tanX * tanX + tanY * tanY);
  float radius = std::max(halfDepth, length(camPos + camForward * d - centre) + corner * 0.5f);
  radius = std::max(radius, corner * 0.5f);
  return fitSunToSphere(centre, radius, lightDir, casterHeight, mapSize);
}

// An orthographic box along the light.
SunBox fitSunToSphere(Vec3 centre, float radius, Vec3 lightDir, float casterHeight, int mapSize) {
  // A nearly vertical light would make the cross product with the y axis vanish, so z stands in.
  Vec3 up = std::fabs(lightDir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  Vec3 right = normalize(cross(up, lightDir));
  up = cross(lightDir, right);
  float texel = 2 * radius / static_cast<float>(std::max(mapSize, 1));
  // Snapping the centre to whole texels keeps shadow edges from shimmering as the camera moves.
  // With radius 50 and a 1000-texel map a texel is 0.1, so 12.37 becomes 12.3.
  float cx = std::floor(dot(centre, right) / texel) * texel;
  float cy = std::floor(dot(centre, up) / texel) * texel;
  float cz = dot(centre, lightDir);
  // Extends the box toward the sun so that tall casters outside the sphere can still throw shadows
  // into it.
  float depthRange = std::max(radius * 2, casterHeight + radius);
  // Rows of the light's frame, scaled into the box: x and y to -1..1, depth to -1..1.
  SunBox box;
  gl::Mat4& m = box.matrix;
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
  // The axes stay scaled, not unit length, as reaches() expects.
  for (int k = 0; k < 3; ++k) {
    box.axes[k] = {m.at(k, 0), m.at(k, 1), m.at(k, 2)};
    box.scales[k] = length(box.axes[k]);
  }
  return box;
}

void FrameView::look(Vec3 position, Quat rotation, float fovYDegrees, float aspectRatio, float near,
                     float far) {
  camPos = position;
  camRot = rotation;
  fovY = fovYDegrees;
  aspect = aspectRatio;
  nearZ = near;
  farZ = far;
  view = gl::viewMatrix(camPos, camRot);
  proj = gl::perspective(fovY, aspect, nearZ, farZ);
  viewProj = proj * view;
  tanY_ = std::tan(fovY * kDegToRad * 0.5f);
  tanX_ = tanY_ * aspect;
  cosY_ = 1 / std::sqrt(1 + tanY_ * tanY_);
  cosX_ = 1 / std::sqrt(1 + tanX_ * tanX_);
}

// A negative liveRadius means no caster has been added yet.
void FrameView::addLiveCaster(Vec3 centre, float radius) {
  if (liveRadius < 0) {
    liveCentre = centre;
    liveRadius = radius;
    return;
  }
  // The smallest sphere holding both.
  float d = length(centre - liveCentre);
  if (d + radius <= liveRadius) return;
  if (d + liveRadius <= radius) {
    liveCentre = centre;
    liveRadius = radius;
    return;
  }
  // Neither sphere holds the other here, so d is above zero. Two spheres of radius 2 with centres
  // 10 apart give radius 7, centred halfway.
  float r = (d + radius + liveRadius) * 0.5f;
  liveCentre = liveCentre + (centre - liveCentre) * ((r - liveRadius) / d);
  liveRadius = r;
}

// The camera looks down -z. Dividing the radius by the cosine measures it along x or y to the
// slanted side plane: at 90 degrees, depth 10 and radius 1, a centre passes up to about 11.41.
bool FrameView::sees(Vec3 centre, float radius) const {
  Vec3 v = view.transformPoint(centre);
  float depth = -v.z;
  return !(depth + radius < nearZ || depth - radius > farZ ||
           std::fabs(v.y) - radius / cosY_ > depth * tanY_ ||
           std::fabs(v.x) - radius / cosX_ > depth * tanX_);
}

namespace {
// Terrain chunks sort last, and the index range breaks ties so that repeats of one piece are
// adjacent.
auto stateKey(const DrawItem& d) {
  return std::make_tuple(d.chunk != nullptr, d.mesh->doubleSided, d.texture, d.mesh->vao,
                         d.sub.firstIndex, d.sub.indexCount);
}
}  // namespace

int detailLevel(Vec3 boundsMin, Vec3 boundsMax, const gl::Mat4& model, Vec3 camPos,
                float fullDetail) {
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (int k = 0; k < 8; ++k) {
    Vec3 c =
        model.transformPoint({k & 1 ? boundsMax.x : boundsMin.x, k & 2 ? boundsMax.y : boundsMin.y,
                              k & 4 ? boundsMax.z : boundsMin.z});
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  // Per-axis gap to the world box, zero on an axis where the camera lies within it.
  Vec3 out{std::max({lo.x - camPos.x, 0.0f, camPos.x - hi.x}),
           std::max({lo.y - camPos.y, 0.0f, camPos.y - hi.y}),
           std::max({lo.z - camPos.z, 0.0f, camPos.z - hi.z})};
  float d = length(out);
  int level = 0;
  // Each level covers twice the reach of the one before: with fullDetail 100, level 1 starts at
  // 100 and level 2 at 200. The tiny minimum keeps a box around the camera at level 0 even when
  // fullDetail is zero.
  for (float reach = std::max(fullDetail, 1e-3f); d >= reach && level + 1 < kTerrainLods;
       reach *= 2)
    ++level;
  return level;
}

void FrameView::gatherDepth(float margin) {
  depth.clear();
  if (!shadows) return;
  for (const auto* list : {&opaque, &casters})
    for (const DrawItem& d : *list) {
      if (d.chunk || !sun.reaches(d.centre, d.radius)) continue;
      // Static casters matter here only near the moving ones, within the margin.
      if (d.isStatic && length(d.centre - liveCentre) > liveRadius + margin + d.radius) continue;
      depth.push_back(d);
    }
  // Uses the same fields as sameGeometry(), so its matches form unbroken runs.
  std::stable_sort(depth.begin(), depth.end(), [](const DrawItem& a, const DrawItem& b) {
    return std::make_tuple(a.mesh, a.sub.firstIndex, a.sub.indexCount) <
           std::make_tuple(b.mesh, b.sub.firstIndex, b.sub.indexCount);
  });
}

bool sameState(const DrawItem& a, const DrawItem& b) {
  return stateKey(a) == stateKey(b);
}

void sortByState(std::vector<DrawItem>& draws) {
  std::stable_sort(draws.begin(), draws.end(),
                   [](const DrawItem& a, const DrawItem& b) { return stateKey(a) < stateKey(b); });
}

bool sameGeometry(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.sub.firstIndex == b.sub.firstIndex &&
         a.sub.indexCount == b.sub.indexCount;
}

}  // namespace vorn::render
