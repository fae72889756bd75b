// Generated meshes: sizes, sub-meshes and triangle counts per shape, faces that face outward
// (the renderer culls back faces), terrain heights where the grid puts them, and malformed data.
#include "engine/render/mesh_builder.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"

namespace vorn::render {
namespace {

Mesh mesh(std::string shape, Vec3 size, std::vector<float> params = {}) {
  Mesh m;
  // The name is copied from the shape first, because the next line moves the string away and
  // leaves it unspecified.
  m.name = shape;
  m.shape = std::move(shape);
  m.size = size;
  m.params = std::move(params);
  return m;
}

Vec3 pos(const MeshData& d, uint32_t i) {
  return {d.vertices[i].px, d.vertices[i].py, d.vertices[i].pz};
}
Vec3 nrm(const MeshData& d, uint32_t i) {
  return {d.vertices[i].nx, d.vertices[i].ny, d.vertices[i].nz};
}

void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(MeshBuilder, ShapesHaveTheirSizeTrianglesAndSubMeshes) {
  struct Case {
    Mesh m;
    size_t triangles, submeshes;
    Vec3 min, max;
  };
  // Expected counts follow from the parameters: the cylinder and the wheel take four triangles a
  // segment, two on the side and one on each cap, so 12 segments give 48 and 16 give 64. Three by
  // two terrain samples make two cells, hence 4 triangles, and the highest sample, 1, times the
  // size's Y of 2 gives the top at 2. The road's points lie at y 0 but its surface is expected at
  // 0.02.
  const Case cases[] = {
      {mesh("box", {2, 1, 4}), 12, 1, {-1, -0.5f, -2}, {1, 0.5f, 2}},
      {mesh("plane", {10, 1, 20}), 2, 1, {-5, 0, -10}, {5, 0, 10}},
      {mesh("quad", {2, 3, 1}), 2, 1, {-1, -1.5f, 0}, {1, 1.5f, 0}},
      {mesh("cylinder", {2, 4, 2}, {12}), 48, 2, {-1, -2, -1}, {1, 2, 1}},
      {mesh("wheel", {0.4f, 1, 1}, {16}), 64, 2, {-0.2f, -0.5f, -0.5f}, {0.2f, 0.5f, 0.5f}},
      {mesh("sphere", {2, 2, 2}, {8}), 48, 1, {-1, -1, -1}, {1, 1, 1}},
      {mesh("terrain", {20, 2, 10}, {3, 2, 0, 1, 0, 0.5f, 0, 0}), 4, 1, {-10, 0, -5}, {10, 2, 5}},
      {mesh("road", {4, 0, 0}, {0, 0, 0, 0, 0, 10, 0, 0, 20}),
       4,
       1,
       {-2, 0.02f, 0},
       {2, 0.02f, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m.shape);
    MeshData d = buildMesh(c.m);
    EXPECT_EQ(d.submeshes.size(), c.submeshes);
    uint32_t covered = 0;
    for (const SubMesh& s : d.submeshes) covered += s.indexCount;
    EXPECT_EQ(covered / 3, c.triangles);
    // A terrain's coarser levels of detail follow its sub-mesh; nothing else lies outside one.
    if (d.chunks.empty()) {
      EXPECT_EQ(covered, d.indices.size());
    }
    // A bad index ends the whole test here, as an ASSERT returns from it, so one broken mesh does
    // not report every index.
    for (uint32_t i : d.indices) ASSERT_LT(i, d.vertices.size());
    expectNear(d.boundsMin, c.min);
    expectNear(d.boundsMax, c.max);
  }
  EXPECT_TRUE(buildMesh(mesh("quad", {1, 1, 1})).doubleSided);
  EXPECT_FALSE(buildMesh(mesh("box", {1, 1, 1})).doubleSided);
}

// The direction check works because these shapes are convex and surround the origin: a triangle
// facing outward has its normal on the same side as its centroid.
TEST(MeshBuilder, ClosedShapesFaceOutwardAndNormalsAgree) {
  for (const Mesh& m : {mesh("box", {1, 2, 3}), mesh("sphere", {2, 1, 3}, {12}),
                        mesh("cylinder", {1, 2, 1}), mesh("wheel", {0.3f, 1, 1})}) {
    SCOPED_TRACE(m.shape);
    MeshData d = buildMesh(m);
    for (size_t t = 0; t < d.indices.size(); t += 3) {
      uint32_t a = d.indices[t], b = d.indices[t + 1], c = d.indices[t + 2];
      Vec3 face = cross(pos(d, b) - pos(d, a), pos(d, c) - pos(d, a));
      // A triangle without area has no direction, and its dot products of about zero would fail
      // the strict checks below.
      if (length(face) < 1e-6f) continue;
      Vec3 centroid = (pos(d, a) + pos(d, b) + pos(d, c)) / 3.0f;
      ASSERT_GT(dot(face, centroid), 0) << "triangle " << t / 3 << " faces inward";
      // The three vertex normals are summed, so the winding is compared with their common
      // direction and not with each one.
      ASSERT_GT(dot(face, nrm(d, a) + nrm(d, b) + nrm(d, c)), 0) << "triangle " << t / 3;
    }
  }
}

TEST(MeshBuilder, OpenSurfacesFaceUpAndQuadFacesTheCamera) {
  for (const Mesh& m : {mesh("plane", {4, 1, 4}), mesh("terrain", {8, 1, 8}, {2, 2, 0, 3, 1, 0}),
                        mesh("road", {3, 0, 0}, {0, 0, 0, 5, 1, 5, 0, 2, 12})}) {
    SCOPED_TRACE(m.shape);
    MeshData d = buildMesh(m);
    for (size_t t = 0; t < d.indices.size(); t += 3) {
      // Zero-area triangles are not skipped here: one would give y = 0 and fail.
      Vec3 face = cross(pos(d, d.indices[t + 1]) - pos(d, d.indices[t]),
                        pos(d, d.indices[t + 2]) - pos(d, d.indices[t]));
      EXPECT_GT(face.y, 0);
    }
  }
  MeshData q = buildMesh(mesh("quad", {1, 1, 1}));
  Vec3 face = cross(pos(q, q.indices[1]) - pos(q, q.indices[0]),
                    pos(q, q.indices[2]) - pos(q, q.indices[0]));
  EXPECT_LT(face.z, 0) << "the quad's front must face a camera looking along +Z";
}

TEST(MeshBuilder, TerrainPutsHeightsOnTheGrid) {
  // 3 columns (x) by 2 rows (z); row 0 at -z.
  MeshData d = buildMesh(mesh("terrain", {20, 2, 10}, {3, 2, 0, 1, 2, 3, 4, 5}));
  // The exact count also shows that a grid this small gets no skirt vertices. Vertex row * 3 +
  // column holds sample times 2, so vertex 5 (row 1, column 2) has height 5 * 2 = 10.
  ASSERT_EQ(d.vertices.size(), 6u);
  expectNear(pos(d, 0), {-10, 0, -5});
  expectNear(pos(d, 1), {0, 2, -5});
  expectNear(pos(d, 2), {10, 4, -5});
  expectNear(pos(d, 3), {-10, 6, 5});
  expectNear(pos(d, 5), {10, 10, 5});
}

TEST(MeshBuilder, TerrainFinerThanTheDrawnLimitIsResampledKeepingItsCorners) {
  // Twice as many cells along X as are drawn, while the three rows stay under the limit and are
  // kept.
  const int nx = 2 * kMaxTerrainCells + 1, nz = 3;
  std::vector<float> p{nx, nz};
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) p.push_back(static_cast<float>(i + 1000 * j));
  MeshData d = buildMesh(mesh("terrain", {100, 0.001f, 80}, p));
  const int side = kMaxTerrainCells + 1;
  ASSERT_GE(d.vertices.size(), static_cast<size_t>(side * nz));  // the grid, then the skirts
  EXPECT_NEAR(pos(d, 0).y, 0, 1e-4f);
  // The expected heights are written out for a limit of 1024 cells and must change with it: the
  // last column is 2048, times 0.001 is 2.048, and two rows on adds 2000, giving 4.048. Without
  // resampling this vertex would be column 1024, at 1.024.
  EXPECT_NEAR(pos(d, side - 1).y, 2.048f, 1e-4f);
  EXPECT_NEAR(pos(d, side * nz - 1).y, 4.048f, 1e-3f);
}

TEST(MeshBuilder, MalformedDataDrawsSomethingAndWarnsOnce) {
  struct Case {
    Mesh m;
    size_t triangles;
    const char* warning;
  };
  // The first terrain promises nine heights and brings two; the second has a column count too
  // large for an int. Both still draw two triangles. One segment cannot enclose a cylinder, and
  // the 12 triangles expected are what three segments give at four each.
  const Case cases[] = {
      {mesh("terrain", {10, 1, 10}, {3, 3, 1, 2}), 2, "terrain params"},
      {mesh("terrain", {10, 1, 10}, {1e30f, 2}), 2, "terrain params"},
      {mesh("blob", {1, 1, 1}), 12, "unknown shape"},
      {mesh("cylinder", {1, 1, 1}, {1}), 12, "segments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m.shape);
    // Created before the build so that it catches the warning, and anew for each case so that the
    // line count below covers one build only.
    LogCapture log;
    MeshData d = buildMesh(c.m);
    EXPECT_EQ(d.triangleCount(), c.triangles);
    EXPECT_TRUE(log.contains(c.warning));
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

}  // namespace
}  // namespace vorn::render
