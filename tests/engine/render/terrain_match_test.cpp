// The drawn terrain and the physics heightfield are one surface: a TerrainShape turned into a
// terrain mesh puts every sample where the shape puts it, and the renderer builds that mesh from
// the shape itself (its heights or its height image), again whenever the grid changes.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/log.h"
#include "engine/physics/physics_harness.h"
#include "engine/physics/shapes.h"
#include "engine/render/frame_view.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/terrain_meshes.h"
#include "engine/scene/scene_object.h"
#include "support/temp_dir.h"

namespace vorn::render {
namespace {

TerrainShape& terrainOn(SceneObject& o, int columns, int rows, float spacing, float heightScale) {
  TerrainShape& shape = *o.add<TerrainShape>();
  shape.columns = columns;
  shape.rows = rows;
  shape.spacing = spacing;
  shape.heightScale = heightScale;
  for (int i = 0; i < columns * rows; ++i)
    shape.heights.push_back(0.1f * static_cast<float>(i * i % 7) - 0.2f);
  return shape;
}

// Vertex (i, j) of the drawn grid lies on sample (i * everyX, j * everyZ) of the shape.
void expectOnSamples(const MeshData& d, const TerrainShape& shape, int everyX, int everyZ = 1) {
  int drawnColumns = (shape.columns - 1) / everyX + 1, drawnRows = (shape.rows - 1) / everyZ + 1;
  // The grid's vertices come first, the patches' skirts after them.
  ASSERT_GE(d.vertices.size(), static_cast<size_t>(drawnColumns * drawnRows));
  float halfX = static_cast<float>(shape.columns - 1) * shape.spacing / 2;
  float halfZ = static_cast<float>(shape.rows - 1) * shape.spacing / 2;
  for (int j = 0; j < drawnRows; ++j)
    for (int i = 0; i < drawnColumns; ++i) {
      const Vertex& v = d.vertices[static_cast<size_t>(j * drawnColumns + i)];
      int col = i * everyX, row = j * everyZ;
      // Centred on the origin in X and Z, columns along +X, rows along +Z.
      EXPECT_NEAR(v.px, static_cast<float>(col) * shape.spacing - halfX, 1e-3f);
      EXPECT_NEAR(v.pz, static_cast<float>(row) * shape.spacing - halfZ, 1e-3f);
      EXPECT_NEAR(v.py, shape.heightAt(col, row), 1e-5f) << col << "," << row;
    }
}

// Bumps of a metre or two every few samples, the same every run.
std::vector<float> bumps(int columns, int rows) {
  std::vector<float> h;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i)
      h.push_back(1.5f * std::sin(0.9f * static_cast<float>(i)) *
                      std::cos(0.7f * static_cast<float>(j)) +
                  0.4f * static_cast<float>((i * 7 + j * 13) % 5));
  return h;
}

// Where a ray from `from` along `dir` first meets the triangles of `range`: the distance along
// it (dir of length 1), infinity when it meets none.
float rayHit(const MeshData& d, SubMesh range, Vec3 from, Vec3 dir) {
  float best = std::numeric_limits<float>::infinity();
  auto p = [&](uint32_t i) {
    const Vertex& v = d.vertices[d.indices[i]];
    return Vec3{v.px, v.py, v.pz};
  };
  for (uint32_t t = range.firstIndex; t + 2 < range.firstIndex + range.indexCount; t += 3) {
    Vec3 a = p(t), e1 = p(t + 1) - a, e2 = p(t + 2) - a;
    Vec3 q = cross(dir, e2);
    float det = dot(e1, q);
    if (std::fabs(det) < 1e-9f) continue;
    Vec3 s = from - a;
    float u = dot(s, q) / det;
    Vec3 r = cross(s, e1);
    float v = dot(dir, r) / det;
    float k = dot(e2, r) / det;
    if (u >= -1e-4f && v >= -1e-4f && u + v <= 1 + 1e-4f && k > 0) best = std::min(best, k);
  }
  return best;
}

// The drawn ground's height at (x, z) in `range`, straight down from far above; NaN off it.
float drawnHeight(const MeshData& d, SubMesh range, float x, float z) {
  float t = rayHit(d, range, {x, 1000, z}, {0, -1, 0});
  return std::isinf(t) ? std::nanf("") : 1000 - t;
}

const MeshPatch* patchAt(const MeshData& d, float x, float z) {
  for (const MeshChunk& c : d.chunks)
    for (const MeshPatch& p : c.patches)
      if (x >= p.boundsMin.x && x <= p.boundsMax.x && z >= p.boundsMin.z && z <= p.boundsMax.z)
        return &p;
  return nullptr;
}

TEST(TerrainMatch, NearTheCameraTheDrawnGroundIsTheDrivenOne) {
  // A level-like field, 2 m a sample, driven by the real physics.
  test::PhysicsHarness h;
  SceneObject& t = h.add("Terrain");
  t.add<RigidBody>()->kind = "static";
  auto* shape = t.add<TerrainShape>();
  shape->columns = 97;
  shape->rows = 129;
  shape->spacing = 2;
  shape->heights = bumps(shape->columns, shape->rows);
  test::PhysicsHarness::wake(t);
  h.steps(1);  // the terrain is in the world
  TerrainMeshes terrains;
  const MeshData d = buildMesh(*terrains.meshFor(*shape));
  // A vehicle near the middle, the camera behind and above it as the follow camera is.
  const Vec3 vehicle{7, 0, 13}, camera{7, 4, 5};
  const RenderSettings defaults;
  int checked = 0;
  for (float dz = -6; dz <= 6; dz += 0.67f)
    for (float dx = -6; dx <= 6; dx += 0.53f) {
      float x = vehicle.x + dx, z = vehicle.z + dz;
      const MeshPatch* p = patchAt(d, x, z);
      ASSERT_NE(p, nullptr) << x << "," << z;
      const SubMesh drawn = p->lods[detailLevel(p->boundsMin, p->boundsMax, gl::Mat4{}, camera,
                                                defaults.terrainDetail)];
      const float r = 0.01f;
      float driven = 100 - h.world().sphereCast({x, 100, z}, {x, -100, z}, r) * 200 - r;
      EXPECT_NEAR(drawnHeight(d, drawn, x, z), driven, 0.02f) << "at " << x << ", " << z;
      ++checked;
    }
  EXPECT_GT(checked, 300);
}

// Two patches side by side drawn at any two levels of detail: a ray from either side aimed at
// the seam between them, halfway between the two drawn edges, meets the ground there (a skirt
// closes the gap) instead of passing through.
TEST(TerrainMatch, NeighbouringPatchesAtDifferentLevelsLeaveNoGap) {
  const int columns = 2 * kTerrainPatchCells + 1, rows = kTerrainPatchCells + 1;
  const MeshData d = buildMesh(terrainMesh("Ground", columns, rows, 2, 1, bumps(columns, rows)));
  ASSERT_EQ(d.chunks.size(), 1u);
  ASSERT_EQ(d.chunks[0].patches.size(), 2u);
  const MeshPatch &a = d.chunks[0].patches[0], &b = d.chunks[0].patches[1];
  const float seam = a.boundsMax.x;
  ASSERT_FLOAT_EQ(seam, b.boundsMin.x);
  const int last = kTerrainLods - 1;
  const int pairs[][2] = {{0, last}, {last, 0}, {1, 3}, {last, 2}, {0, 1}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(::testing::Message() << "levels " << pair[0] << " and " << pair[1]);
    const SubMesh la = a.lods[pair[0]], lb = b.lods[pair[1]];
    int gaps = 0;
    for (float z = a.boundsMin.z + 0.5f; z < a.boundsMax.z; z += 1.0f) {
      float ya = drawnHeight(d, la, seam - 1e-3f, z), yb = drawnHeight(d, lb, seam + 1e-3f, z);
      ASSERT_FALSE(std::isnan(ya) || std::isnan(yb));
      Vec3 target{seam, (ya + yb) / 2, z};
      for (float side : {-1.0f, 1.0f}) {
        Vec3 dir = normalize(Vec3{-side, -0.7f, 0.1f});
        Vec3 from = target - dir * 20;
        float hit = std::min(rayHit(d, la, from, dir), rayHit(d, lb, from, dir));
        if (!(hit <= 20.01f)) ++gaps;
      }
    }
    EXPECT_EQ(gaps, 0);
  }
}

TEST(TerrainMatch, MeshFromTerrainShapeLiesOnItsSamples) {
  SceneObject ground("Ground");
  TerrainShape& shape = terrainOn(ground, 4, 3, 2.5f, 3);
  ASSERT_TRUE(shape.valid());
  expectOnSamples(buildMesh(terrainMesh("Ground", shape.columns, shape.rows, shape.spacing,
                                        shape.heightScale, shape.heights)),
                  shape, 1);
}

TEST(TerrainMatch, TheRendererDrawsTheShapesOwnGridAndFollowsItsChanges) {
  SceneObject ground("Ground");
  // Finer than the drawn grid along X: every second column is drawn.
  TerrainShape& shape = terrainOn(ground, 2 * kMaxTerrainCells + 1, 5, 1.5f, 2);
  TerrainMeshes terrains;
  const Mesh* m = terrains.meshFor(shape);
  ASSERT_NE(m, nullptr);
  expectOnSamples(buildMesh(*m), shape, 2);
  EXPECT_EQ(terrains.meshFor(shape), m) << "the same mesh while the grid stays as it is";
  // A game edit to the heights reaches the drawn mesh.
  shape.heights[0] = 5;
  shape.heightScale = 0.5f;
  m = terrains.meshFor(shape);
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(buildMesh(*m).vertices[0].py, 2.5f, 1e-5f);
  expectOnSamples(buildMesh(*m), shape, 2);
  // Heights edited in place alone are drawn once the shape says so; a new vector is seen as is.
  shape.heights[0] = 7;
  shape.heightsChanged();
  EXPECT_NEAR(buildMesh(*terrains.meshFor(shape)).vertices[0].py, 3.5f, 1e-5f);
  shape.heights = std::vector<float>(shape.heights.size(), 1.0f);
  EXPECT_NEAR(buildMesh(*terrains.meshFor(shape)).vertices[0].py, 0.5f, 1e-5f);
  // Shapes no longer drawn are forgotten.
  for (int i = 0; i < 3; ++i) terrains.endFrame(2);
  EXPECT_EQ(terrains.size(), 0u);
}

TEST(TerrainMatch, AShapeWithoutAGridDrawsNothingAndSaysSoOnce) {
  SceneObject ground("Ground");
  TerrainShape& shape = terrainOn(ground, 4, 4, 1, 1);
  shape.heights.pop_back();
  LogCapture log;
  TerrainMeshes terrains;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(terrains.meshFor(shape), nullptr);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("Ground")) << "names the object";
  shape.heights.push_back(1);  // mended: drawn from then on
  EXPECT_NE(terrains.meshFor(shape), nullptr);
}

TEST(TerrainMatch, AHeightImageIsReadForDrawing) {
  testing::TempDir dir;
  // 3x2 grey levels, image row 0 at the -Z edge.
  const Uint8 levels[] = {0, 51, 255, 102, 153, 204};
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 3;
      p[0] = p[1] = p[2] = levels[y * 3 + x];
    }
  std::string file = (dir.path() / "heights.png").string();
  ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);

  SceneObject ground("Ground");
  TerrainShape& shape = *ground.add<TerrainShape>();
  shape.image = file;
  shape.spacing = 4;
  shape.heightScale = 10;
  TerrainMeshes terrains;
  const Mesh* m = terrains.meshFor(shape);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(shape.columns, 3);
  ASSERT_EQ(shape.rows, 2);
  MeshData d = buildMesh(*m);
  expectOnSamples(d, shape, 1);
  EXPECT_NEAR(d.vertices[2].py, 10, 1e-3f);  // white, top right of the image
  EXPECT_NEAR(d.vertices[3].py, 4, 1e-3f);
}

}  // namespace
}  // namespace vorn::render
