// Data files that stand for scene objects: a reader returning text and one handing over the
// document it built are both placed where their entry stands, and a key has one reader.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/builtins.h"
#include "engine/scene/json_document.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "support/temp_dir.h"

namespace vorn::testing {
namespace {

// Two readers are registered under different keys, one scene file is loaded through them, and the
// order of the root names shows where each reader's objects landed. The test then swaps the kind
// of reader held for each key and looks at the registry again, so the later steps depend on the
// registrations made before them.
std::vector<std::string> rootNames(const Scene& s) {
  std::vector<std::string> out;
  for (auto& o : s.roots()) out.push_back(o->name());
  return out;
}

TEST(FileReaders, TextAndDocumentReadersPlaceTheirObjectsWhereTheirEntriesStand) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "scenes");
  std::ofstream(dir.path() / "scenes" / "s.json") << R"({"objects": [
      {"name": "First"}, {"text": "a.txt", "name": "A"}, {"doc": "b.txt", "name": "B"},
      {"name": "Last"}]})";
  TypeRegistry reg;
  registerBuiltins(reg);
  std::vector<std::string> calls;
  reg.addFileReader(
      "text", [&](const std::filesystem::path&, const std::string& file, const std::string& name) {
        calls.push_back(file);
        // The entry's name is echoed into the returned text, so a root called A can only have come
        // through this reader.
        return R"({"objects": [{"name": ")" + name + R"("}]})";
      });
  reg.addDocumentReader("doc", [&](const std::filesystem::path&, const std::string& file,
                                   const std::string& name, SceneDocument& out) {
    calls.push_back(file);
    // The extra braces around each object make a one-element array, giving B a single child.
    out.json = {{"objects", {{{"name", name}, {"children", {{{"name", "Child"}}}}}}}};
  });
  auto scene = loadSceneFile(dir.path(), "scenes/s.json", "S", 0, reg);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(rootNames(*scene), (std::vector<std::string>{"First", "A", "B", "Last"}));
  EXPECT_NE(scene->find("B/Child"), nullptr);
  // The entries say a.txt and b.txt; readers get the path with the scene file's folder in front,
  // in entry order.
  EXPECT_EQ(calls, (std::vector<std::string>{"scenes/a.txt", "scenes/b.txt"}));
  scene->abandon();

  // Either kind added for a key replaces the other.
  reg.addFileReader("doc", [](const std::filesystem::path&, const std::string&,
                              const std::string&) { return std::string(R"({"objects": []})"); });
  EXPECT_EQ(reg.documentReader("doc"), nullptr);
  scene = loadSceneFile(dir.path(), "scenes/s.json", "S", 0, reg);
  ASSERT_NE(scene, nullptr);
  // B's entry now yields an empty object list, so it leaves no root and its neighbours close up.
  EXPECT_EQ(rootNames(*scene), (std::vector<std::string>{"First", "A", "Last"}));
  scene->abandon();
  reg.addDocumentReader("text", [](const std::filesystem::path&, const std::string&,
                                   const std::string&, SceneDocument&) {});
  EXPECT_EQ(reg.fileReader("text"), nullptr);
}

}  // namespace
}  // namespace vorn::testing
