// Model files: each vehicle model loads with the parts the game draws (a body with UVs for the
// paints, a wheel with a tyre and a rim primitive, four wheel places and a flag mount) in the
// game's axes with every triangle facing along its normals; a missing or broken file is one
// message naming it, through the scene loader too.
#include "engine/scene/model_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/scene/builtins.h"
#include "engine/scene/scene_loader.h"
#include "support/temp_dir.h"

namespace vorn::testing {
namespace {

const std::string kAssets = std::string(VORN_SOURCE_DIR) + "/assets/";

// True when every triangle winds toward the normals of its corners.
bool facesAlongNormals(const ModelPrimitive& p) {
  for (size_t i = 0; i + 2 < p.indices.size(); i += 3) {
    Vec3 a = p.positions[p.indices[i]], b = p.positions[p.indices[i + 1]],
         c = p.positions[p.indices[i + 2]];
    Vec3 n = p.normals[p.indices[i]] + p.normals[p.indices[i + 1]] + p.normals[p.indices[i + 2]];
    if (dot(cross(b - a, c - a), n) <= 0) return false;
  }
  return true;
}

class VehicleModel : public ::testing::TestWithParam<const char*> {};

TEST_P(VehicleModel, HasABodyWithUvsAWheelWithTyreAndRimFourWheelPlacesAndAFlagMount) {
  const std::string file = std::string("models/") + GetParam() + ".gltf";
  Model m = loadModel(kAssets + file, file);
  const ModelNode* body = m.node("Body");
  ASSERT_NE(body, nullptr);
  ASSERT_GE(body->primitives.size(), 1u);
  const ModelPrimitive& paint = body->primitives[0];
  EXPECT_EQ(paint.material, "paint") << "slot 0 of the body is the shop's paint";
  ASSERT_EQ(paint.uvs.size(), paint.positions.size());
  float uMin = 1, uMax = 0;
  for (Vec2 uv : paint.uvs) uMin = std::min(uMin, uv.x), uMax = std::max(uMax, uv.x);
  EXPECT_GT(uMax - uMin, 0.5f) << "a paint texture spreads over the body";
  const ModelNode* wheel = m.node("Wheel");
  ASSERT_NE(wheel, nullptr);
  ASSERT_EQ(wheel->primitives.size(), 2u);
  EXPECT_EQ(wheel->primitives[0].material, "tyre");
  EXPECT_EQ(wheel->primitives[1].material, "rim") << "the rim shop's slot 1";
  for (const ModelNode* n : {body, wheel})
    for (const ModelPrimitive& p : n->primitives) {
      ASSERT_EQ(p.normals.size(), p.positions.size());
      EXPECT_TRUE(facesAlongNormals(p)) << n->name << " / " << p.material;
    }
  // Wheel places in the game's axes: the left wheels at negative X, the front ones ahead.
  struct Place {
    const char* name;
    float side, ahead;
  };
  for (Place w :
       {Place{"WheelFL", -1, 1}, {"WheelFR", 1, 1}, {"WheelRL", -1, -1}, {"WheelRR", 1, -1}}) {
    const ModelNode* n = m.node(w.name);
    ASSERT_NE(n, nullptr) << w.name;
    EXPECT_GT(n->translation.x * w.side, 0.5f) << w.name;
    EXPECT_GT(n->translation.z * w.ahead, 0.5f) << w.name;
    EXPECT_GT(n->translation.y, 0.3f) << w.name << " stands on its tyre";
  }
  const ModelNode* flag = m.node("FlagMount");
  ASSERT_NE(flag, nullptr);
  EXPECT_GT(flag->translation.y, m.node("WheelFL")->translation.y);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, VehicleModel,
                         ::testing::Values("scout", "ranger", "hauler", "titan"));

// A one-triangle model whose buffer is the file `bin` (indices are in the buffer).
std::string triangle(const std::string& bin) {
  return R"({"asset": {"version": "2.0"}, "nodes": [{"name": "Body", "mesh": 0}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                   "min": [0, 0, 0], "max": [1, 1, 0]},
                  {"bufferView": 1, "componentType": 5125, "count": 3, "type": "SCALAR"}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                    {"buffer": 0, "byteOffset": 36, "byteLength": 12}],
    "buffers": [{"uri": ")" +
         bin + R"(", "byteLength": 48}]})";
}

void writeTriangleBin(const std::filesystem::path& file, uint32_t third) {
  float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  uint32_t idx[3] = {0, 1, third};
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(pos), sizeof pos);
  out.write(reinterpret_cast<const char*>(idx), sizeof idx);
}

TEST(ModelFileErrors, AMissingOrBrokenFileIsOneMessageNamingIt) {
  TempDir dir;
  writeFile(dir.path() / "good.gltf", triangle("tri.bin"));
  writeTriangleBin(dir.path() / "tri.bin", 2);
  writeTriangleBin(dir.path() / "far.bin", 7);
  writeFile(dir.path() / "far.gltf", triangle("far.bin"));
  writeFile(dir.path() / "nobin.gltf", triangle("none.bin"));
  writeFile(dir.path() / "cut.gltf", triangle("tri.bin").substr(0, 120));
  EXPECT_EQ(
      loadModel(dir.path() / "good.gltf", "good.gltf").node("Body")->primitives[0].indices.size(),
      3u);
  struct Case {
    const char* file;
    const char* message;  // the start of the one message
  };
  for (Case c : {Case{"none.gltf", "none.gltf: the model file is missing"},
                 {"cut.gltf", "cut.gltf: not a readable glTF 2.0 model ("},
                 {"nobin.gltf", "nobin.gltf: not a readable glTF 2.0 model ("},
                 {"far.gltf", "far.gltf: an index points past the last vertex"}}) {
    SCOPED_TRACE(c.file);
    try {
      loadModel(dir.path() / c.file, c.file);
      ADD_FAILURE() << "loaded";
    } catch (const ModelFileError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << "one line";
    }
  }
  // Through a scene file: the scene, the JSON path and the model's own message.
  TypeRegistry registry;
  registerBuiltins(registry);
  writeFile(
      dir.path() / "scene.json",
      R"({"assets": {"meshes": {"Car": {"model": "none.gltf", "part": "Body"}}}, "objects": []})");
  writeFile(
      dir.path() / "part.json",
      R"({"assets": {"meshes": {"Car": {"model": "good.gltf", "part": "Roof"}}}, "objects": []})");
  try {
    loadSceneFile(dir.path(), "scene.json", "S", 0, registry);
    ADD_FAILURE() << "loaded";
  } catch (const SceneFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "scene.json: /assets/meshes/Car/model: none.gltf: the model file is missing");
  }
  try {
    loadSceneFile(dir.path(), "part.json", "S", 0, registry);
    ADD_FAILURE() << "loaded";
  } catch (const SceneFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "part.json: /assets/meshes/Car/part: expected the name of a node with a mesh in "
              "good.gltf, found \"Roof\"");
  }
}

}  // namespace
}  // namespace vorn::testing
