// The drawn terrain and the physics heightfield are one surface: a TerrainShape turned into a
// terrain mesh puts every sample where the shape puts it, and the renderer builds that mesh from
// the shape itself (its heights or its height image), again whenever the grid changes.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/physics/shapes.h"
#include "engine/render/mesh_builder.h"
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
  ASSERT_EQ(d.vertices.size(), static_cast<size_t>(drawnColumns * drawnRows));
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
