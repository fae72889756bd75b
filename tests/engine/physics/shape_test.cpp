// Shapes: where bodies come to rest on each kind of shape tells whether the shape was built
// where the scene put it (terrain centring, compound offsets, scale, height images).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "physics_harness.h"

namespace vorn::test {
namespace {

// Drops a small ball at (x, z) from high up and returns the height its centre rests at.
float restingHeight(PhysicsHarness& h, float x, float z, float radius = 0.25f) {
  SceneObject& ball = h.sphere("Probe", {x, 12, z}, radius, 1);
  ball.getComponent<RigidBody>()->angularDrag = 5;  // no rolling away on slopes
  h.steps(150);
  return ball.position().y;
}

TEST(TerrainShapeTest, HeightZeroLiesAtTheObjectWhateverTheHeightRange) {
  // 4 x 4 samples 2 m apart: heights 1 except the last row at 5, so the field's middle height
  // (3) is not 0 and a field left centred on its bounds would sit 3 m too low.
  PhysicsHarness h;
  SceneObject& t = h.add("Terrain", {10, 2, 0});
  t.add<RigidBody>()->kind = "static";
  auto* shape = t.add<TerrainShape>();
  shape->columns = 4;
  shape->rows = 4;
  shape->spacing = 2;
  shape->heights = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 5, 5, 5};
  PhysicsHarness::wake(t);
  // Column 0 is at x = 10 - 3, row 0 at z = -3: the cell between rows 0 and 1 is flat at 1.
  EXPECT_NEAR(restingHeight(h, 8, -2), 2 + 1 + 0.25f, 0.02f);
  EXPECT_FLOAT_EQ(shape->heightAt(3, 3), 5);
  EXPECT_FLOAT_EQ(shape->heightAt(4, 0), 0) << "outside the grid";
}

TEST(TerrainShapeTest, ScaleAndHeightScaleApply) {
  PhysicsHarness h;
  SceneObject& t = h.add("Terrain");
  t.setLocalScale({2, 3, 2});
  t.add<RigidBody>()->kind = "static";
  auto* shape = t.add<TerrainShape>();
  shape->columns = shape->rows = 3;
  shape->heightScale = 0.5f;
  shape->heights = std::vector<float>(9, 2.0f);
  PhysicsHarness::wake(t);
  // 2 x 0.5 x 3 = 3 m up; the 3 x 3 field spans 2 m, times 2 = 4 m wide.
  EXPECT_NEAR(restingHeight(h, 1.5f, 1.5f), 3.25f, 0.02f);
  EXPECT_LT(restingHeight(h, 2.5f, 0), 0) << "outside the scaled field";
}

// A grayscale PNG written by hand (stored deflate blocks), so the test needs no encoder.
void writeGrayPng(const std::filesystem::path& file, int w, int h, const std::vector<uint8_t>& px) {
  auto crc = [](const std::string& s) {
    uint32_t c = 0xffffffffu;
    for (unsigned char b : s) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
  };
  auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';  // filter: none
    for (int x = 0; x < w; ++x) raw += static_cast<char>(px[static_cast<size_t>(y * w + x)]);
  }
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  std::string z = "\x78\x01\x01";
  uint16_t len = static_cast<uint16_t>(raw.size());
  z += static_cast<char>(len & 0xff);
  z += static_cast<char>(len >> 8);
  z += static_cast<char>(~len & 0xff);
  z += static_cast<char>((~len >> 8) & 0xff);
  z += raw + be32((b << 16) | a);
  auto chunk = [&](const std::string& type, const std::string& data) {
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc(type + data));
  };
  std::string ihdr = be32(static_cast<uint32_t>(w)) + be32(static_cast<uint32_t>(h)) +
                     std::string("\x08\x00\x00\x00\x00", 5);
  std::ofstream out(file, std::ios::binary);
  out << std::string("\x89PNG\r\n\x1a\n", 8) << chunk("IHDR", ihdr) << chunk("IDAT", z)
      << chunk("IEND", "");
}

TEST(TerrainShapeTest, HeightsFromAGrayscaleImage) {
  auto dir = std::filesystem::temp_directory_path() / "vorn_terrain_test";
  std::filesystem::create_directories(dir);
  // 3 x 3: mid grey, with a white corner at column 2, row 2.
  writeGrayPng(dir / "hills.png", 3, 3, {128, 128, 128, 128, 128, 128, 128, 128, 255});
  PhysicsHarness h;
  SceneObject& t = h.add("Terrain");
  t.add<RigidBody>()->kind = "static";
  auto* shape = t.add<TerrainShape>();
  shape->image = (dir / "hills.png").string();
  shape->heightScale = 4;
  shape->spacing = 2;
  PhysicsHarness::wake(t);
  // The cell at columns 0-1, rows 0-1 lies flat at 4 * 128/255.
  EXPECT_NEAR(restingHeight(h, -1, -1), 4 * 128 / 255.0f + 0.25f, 0.02f);
  EXPECT_EQ(shape->columns, 3);
  EXPECT_EQ(shape->rows, 3);
  EXPECT_FLOAT_EQ(shape->heightAt(2, 2), 4);
  std::filesystem::remove_all(dir);
}

TEST(TerrainShapeTest, BadTerrainIsLeftOutWithOneWarning) {
  struct Case {
    const char* name;
    std::function<void(TerrainShape&)> set;
    const char* warning;
  };
  const Case cases[] = {
      {"MissingImage", [](TerrainShape& t) { t.image = "/nonexistent/heights.png"; },
       "cannot read the height image"},
      {"WrongCount",
       [](TerrainShape& t) {
         t.columns = t.rows = 3;
         t.heights = {0, 0, 0, 0};
       },
       "columns*rows heights"},
      {"NoSpacing",
       [](TerrainShape& t) {
         t.columns = t.rows = 2;
         t.heights = {0, 0, 0, 0};
         t.spacing = 0;
       },
       "spacing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsHarness h;
    LogCapture capture;
    SceneObject& t = h.add("Terrain");
    t.add<RigidBody>()->kind = "static";
    c.set(*t.add<TerrainShape>());
    PhysicsHarness::wake(t);
    h.steps(3);
    EXPECT_TRUE(capture.contains(c.warning));
    EXPECT_EQ(h.world().objectsInWorld(), 0);
  }
}

TEST(CompoundTest, ChildShapesFormOneBodyAroundTheObjectsOrigin) {
  PhysicsHarness h;
  h.ground();
  // A dumbbell: two balls 2 m apart on children; one body, resting on both.
  SceneObject& bell = h.add("Bell", {0, 3, 0});
  bell.add<RigidBody>()->mass = 2;
  for (float x : {-1.0f, 1.0f}) h.addChild(bell, x < 0 ? "L" : "R", {x, 0, 0}).add<SphereShape>();
  PhysicsHarness::wake(bell);
  h.steps(150);
  EXPECT_EQ(h.world().objectsInWorld(), 2);
  EXPECT_NEAR(bell.position().y, 0.5f, 0.02f);
  EXPECT_NEAR(bell.up().y, 1, 1e-3f);

  // One shape off the origin: the origin stays the centre of mass, the box sits 1 m above it.
  SceneObject& raised = h.add("Raised", {5, 3, 0});
  raised.add<RigidBody>()->mass = 1;
  raised.add<BoxShape>()->center = {0, 1, 0};
  PhysicsHarness::wake(raised);
  h.steps(150);
  EXPECT_NEAR(raised.position().y, -0.5f, 0.02f);
}

TEST(CompoundTest, ChildWithItsOwnBodyIsNotPartOfTheParent) {
  PhysicsHarness h;
  h.ground();
  SceneObject& shelf = h.box("Shelf", {0, 2, 0}, {2, 0.2f, 2}, 0);
  SceneObject& cup = h.addChild(shelf, "Cup", {5, 0, 0});
  cup.add<RigidBody>()->mass = 1;
  cup.add<SphereShape>()->radius = 0.25f;
  PhysicsHarness::wake(cup);
  h.steps(100);
  EXPECT_NEAR(cup.position().y, 0.25f, 0.02f) << "the cup fell to the ground on its own";
  EXPECT_EQ(h.world().objectsInWorld(), 3);
}

TEST(MeshShapeTest, StaticTriangleMesh) {
  PhysicsHarness h;
  SceneObject& floor = h.add("Floor", {0, 1, 0});
  floor.add<RigidBody>()->kind = "static";
  auto* mesh = floor.add<MeshShape>();
  mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  mesh->indices = {0, 2, 1, 0, 3, 2};
  PhysicsHarness::wake(floor);
  EXPECT_NEAR(restingHeight(h, 1, 2), 1.25f, 0.02f);
}

TEST(MeshShapeTest, IndexOutOfRangeLeavesTheMeshOut) {
  PhysicsHarness h;
  LogCapture capture;
  SceneObject& floor = h.add("Floor");
  floor.add<RigidBody>()->kind = "static";
  auto* mesh = floor.add<MeshShape>();
  mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}};
  mesh->indices = {0, 2, 3};
  PhysicsHarness::wake(floor);
  h.steps(2);
  EXPECT_TRUE(capture.contains("index 2 (3) is out of range for 3 vertices"));
  EXPECT_EQ(h.world().objectsInWorld(), 0);
}

TEST(ShapeTest, CapsuleAndScaledBox) {
  PhysicsHarness h;
  h.ground();
  SceneObject& pill = h.add("Pill", {0, 3, 0});
  pill.add<RigidBody>();
  auto* cap = pill.add<CapsuleShape>();
  cap->radius = 0.3f;
  cap->height = 2;
  PhysicsHarness::wake(pill);
  SceneObject& crate = h.add("Crate", {4, 3, 0});
  crate.setLocalScale({1, 2, 1});
  crate.add<RigidBody>();
  crate.add<BoxShape>();
  PhysicsHarness::wake(crate);
  h.steps(120);
  EXPECT_NEAR(pill.position().y, 1, 0.03f) << "standing on its end";
  EXPECT_NEAR(crate.position().y, 1, 0.03f) << "twice as tall";
}

TEST(ShapeTest, ShapeWithoutABodyWarnsOnce) {
  PhysicsHarness h;
  LogCapture capture;
  SceneObject& o = h.add("Loose");
  o.add<BoxShape>();
  PhysicsHarness::wake(o);
  EXPECT_TRUE(capture.contains("Loose belongs to no RigidBody"));
  SceneObject& body = h.add("Body");
  body.add<RigidBody>();
  PhysicsHarness::wake(body);
  h.steps(2);
  EXPECT_TRUE(capture.contains("RigidBody on Body has no usable shape"));
}

TEST(SceneFileTest, CourseLoadsEveryBodyAndTrigger) {
  PhysicsHarness h("physics_course.json");
  h.steps(1);
  // Terrain, two ramps, the deck, the checkpoint and the truck.
  EXPECT_EQ(h.world().objectsInWorld(), 6);
  auto* terrain = h.find("Terrain").getComponent<TerrainShape>();
  ASSERT_NE(terrain, nullptr);
  EXPECT_TRUE(terrain->valid());
  EXPECT_EQ(h.find("Checkpoint").getComponent<BoxTrigger>()->size.x, 6);
  auto* v = h.find("Truck").getComponent<Vehicle>();
  ASSERT_EQ(v->wheels.size(), 4u);
  EXPECT_EQ(v->wheels[0], &h.find("Truck/WheelFL"));
}

}  // namespace
}  // namespace vorn::test
