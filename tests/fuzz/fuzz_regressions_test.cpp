// Every fuzz target replays its seeds (the real scene files, scripts and saves) and every crasher
// found so far (fuzz/regressions/NAME/), so that a fixed fault stays fixed in the normal test
// runs and under the sanitizers, without the fuzz preset.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fuzz/targets/fuzz_targets.h"
#include "support/temp_dir.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;

// The seed folders of each target, relative to the source tree (searched recursively); the
// regression folder is added to each. Keep in step with tools/run_fuzz.sh.
const std::map<std::string, std::vector<std::string>> kSeeds{
    {"scene_loader", {"assets/scenes"}},        {"script_parser", {"assets/demo", "tests"}},
    {"store_open", {"fuzz/corpus/store_open"}}, {"level_file", {"assets/levels"}},
    {"level_heightmap", {"assets/levels"}},     {"level_surfacemap", {"assets/levels"}},
    {"replay", {"fuzz/corpus/replay"}},
};

const std::map<std::string, std::string> kExtension{
    {"scene_loader", ".json"}, {"script_parser", ".script"}, {"store_open", ".sqlite"},
    {"level_file", ".json"},   {"level_heightmap", ".png"},  {"level_surfacemap", ".png"},
    {"replay", ".replay"}};

std::vector<fs::path> inputsOf(const std::string& target) {
  std::vector<std::string> dirs = kSeeds.at(target);
  dirs.push_back("fuzz/regressions/" + target);
  std::vector<fs::path> files;
  for (const std::string& d : dirs)
    for (const auto& e : fs::recursive_directory_iterator(fs::path(VORN_SOURCE_DIR) / d))
      if (e.is_regular_file() && e.path().extension() == kExtension.at(target))
        files.push_back(e.path());
  return files;
}

TEST(FuzzRegressions, EveryTargetTakesItsSeedsAndPastCrashers) {
  for (const auto& target : vorn::fuzz::targets()) {
    SCOPED_TRACE(target.name);
    const std::vector<fs::path> files = inputsOf(target.name);
    EXPECT_GE(files.size(), 2u) << "no seeds found";
    for (const fs::path& f : files) {
      SCOPED_TRACE(f.string());
      const std::string bytes = readFile(f);
      EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
  }
}

}  // namespace
}  // namespace vorn::testing
