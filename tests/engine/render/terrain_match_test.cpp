// The drawn terrain and the physics heightfield are one surface: a TerrainShape turned into a
// terrain mesh puts every sample where the shape puts it.
#include <gtest/gtest.h>

#include "engine/physics/shapes.h"
#include "engine/render/mesh_builder.h"

namespace vorn::render {
namespace {

TEST(TerrainMatch, MeshFromTerrainShapeLiesOnItsSamples) {
  TerrainShape shape;
  shape.columns = 4;
  shape.rows = 3;
  shape.spacing = 2.5f;
  shape.heightScale = 3;
  for (int i = 0; i < shape.columns * shape.rows; ++i)
    shape.heights.push_back(0.1f * static_cast<float>(i * i % 7));
  ASSERT_TRUE(shape.valid());
  Mesh m = terrainMesh("Ground", shape.columns, shape.rows, shape.spacing, shape.heightScale,
                       shape.heights);
  MeshData d = buildMesh(m);
  ASSERT_EQ(d.vertices.size(), 12u);
  for (int row = 0; row < shape.rows; ++row)
    for (int col = 0; col < shape.columns; ++col) {
      const Vertex& v = d.vertices[static_cast<size_t>(row * shape.columns + col)];
      // Centred on the origin in X and Z, columns along +X, rows along +Z.
      EXPECT_FLOAT_EQ(v.px, (static_cast<float>(col) - 1.5f) * 2.5f);
      EXPECT_FLOAT_EQ(v.pz, (static_cast<float>(row) - 1.0f) * 2.5f);
      EXPECT_NEAR(v.py, shape.heightAt(col, row), 1e-5f) << col << "," << row;
    }
}

}  // namespace
}  // namespace vorn::render
