// The run's asset library: scenes loaded one after another name the same objects, a change made
// while one scene was loaded is what the next one draws with, the first definition of a name
// wins (a different later one is a warning), a file that fails adds nothing, and a renderer's own
// copies are its alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/builtins.h"
#include "engine/scene/components/renderer.h"
#include "engine/scene/scene_loader.h"
#include "support/temp_dir.h"

namespace vorn::testing {
namespace {

// Writes small JSON scene files into a temporary directory and loads them in turn into one library
// that outlives every scene. Each test builds its files from the shared asset and object snippets,
// loads them through the fixture and compares the material that the object named Truck draws with.
// Pointer equality shows that two scenes share one material. Warnings logged on the way are
// collected, so a test can also check how many there were.
const char* kPaint = R"({"textures": {"Stock": {"color": [1, 0, 0]}, "Camo": {"color": [0, 1, 0]}},
  "materials": {"Body": {"color": [1, 1, 1], "texture": "Stock"}},
  "meshes": {"Box": {"shape": "box"}}})";

// Both arguments are pasted in as raw JSON: `assets` must be a whole object, `object` one array
// element without brackets.
std::string scene(const std::string& assets, const std::string& object) {
  return std::string(R"({"assets": )") + assets + R"(, "objects": [)" + object + "]}";
}

const std::string kTruck =
    R"({"name": "Truck", "components": [{"type": "Renderer", "mesh": "Box", "materials": ["Body"]}]})";

class AssetLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerBuiltins(registry_);
    // The sink captures `this` and fills `warnings_`, so TearDown has to remove it before the
    // fixture is destroyed.
    sink_ = Log::addSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) warnings_.emplace_back(line);
    });
  }
  void TearDown() override { Log::removeSink(sink_); }
  void file(const std::string& name, const std::string& text) {
    writeFile(dir_.path() / name, text);
  }
  std::unique_ptr<Scene> load(const std::string& name) {
    return loadSceneFile(dir_.path(), name, name, 0, registry_, &library_);
  }
  // Neither lookup is checked for null, so the scene must hold a Truck with a Renderer.
  static Material* drawn(Scene& s) {
    return s.find("Truck")->getComponent<Renderer>()->materialAt(0);
  }

  TypeRegistry registry_;
  TempDir dir_;
  AssetLibrary library_;
  std::vector<std::string> warnings_;
  int sink_ = 0;
};

TEST_F(AssetLibraryTest, AChangeMadeInOneSceneIsWhatTheNextSceneDraws) {
  file("garage.json", scene(kPaint, kTruck));
  file("level.json", scene(kPaint, kTruck));
  // Declared outside the block because the garage scene is destroyed at its end, while the
  // material lives on in `library_`.
  Material* body = nullptr;
  {
    auto garage = load("garage.json");
    body = drawn(*garage);
    body->mainTexture = library_.texture("Camo");  // a paint bought
  }
  auto level = load("level.json");
  EXPECT_EQ(drawn(*level), body);
  EXPECT_EQ(drawn(*level)->mainTexture->name, "Camo")
      << "the level's own definition resets nothing";
  auto again = load("garage.json");
  EXPECT_EQ(drawn(*again)->mainTexture->name, "Camo") << "and the next visit keeps it";
  // Body now has Camo while both files still say Stock, yet that edit does not count as a
  // differing definition.
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(AssetLibraryTest, ADifferentLaterDefinitionIsOneWarningAndChangesNothing) {
  file("a.json", scene(kPaint, kTruck));
  // Box is defined as in a.json, so only Body can cause the single warning expected below.
  file("b.json", scene(R"({"materials": {"Body": {"color": [0, 0, 1]}},
                           "meshes": {"Box": {"shape": "box"}}})",
                       kTruck));
  auto a = load("a.json");
  auto b = load("b.json");
  EXPECT_EQ(drawn(*b), drawn(*a));
  EXPECT_EQ(drawn(*b)->color.b, 1);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0],
            "b.json: the material \"Body\" differs from its definition in a.json; the run keeps "
            "the first");
}

TEST_F(AssetLibraryTest, AFileThatFailsAddsNothingAndADoubleNameInOneLoadStillFails) {
  // The texture is valid; it is the unknown mesh "Nope" that makes the load fail.
  file("bad.json", scene(R"({"textures": {"New": {"color": [1, 1, 1]}}})",
                         R"({"name": "X", "components": [{"type": "Renderer", "mesh": "Nope"}]})"));
  EXPECT_THROW(load("bad.json"), SceneFileError);
  EXPECT_EQ(library_.texture("New"), nullptr);
  // The two definitions of T are identical, which is fine across separate loads but an error
  // within one, includes counted.
  file("twice.json", R"({"assets": {"textures": {"T": {"color": [1, 1, 1]}}},
    "objects": [{"include": "twice_part.json"}]})");
  file("twice_part.json",
       R"({"assets": {"textures": {"T": {"color": [1, 1, 1]}}}, "objects": []})");
  EXPECT_THROW(load("twice.json"), SceneFileError);
}

TEST_F(AssetLibraryTest, ARenderersOwnCopyIsItsAloneAndGoesWithIt) {
  file("a.json", scene(kPaint, kTruck));
  Material* shared = nullptr;
  {
    auto a = load("a.json");
    Renderer* r = a->find("Truck")->getComponent<Renderer>();
    // Taken before `ownMaterial` is called, so it points to the library's material and not to the
    // renderer's copy.
    shared = r->materials[0];
    r->ownMaterial(0)->mainTexture = library_.texture("Camo");
    EXPECT_EQ(shared->mainTexture->name, "Stock");
  }
  auto b = load("a.json");
  EXPECT_EQ(drawn(*b), shared);
  EXPECT_EQ(drawn(*b)->mainTexture->name, "Stock");
}

}  // namespace
}  // namespace vorn::testing
