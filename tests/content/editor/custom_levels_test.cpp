// The editor's files: a level built in the editor, a game level opened in it, saved as custom
// levels the game's own reader accepts; export and import through one file; names that could
// write outside custom/; a bad file refused with one message; the proof tied to the files.
#include "content/editor/custom_levels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/level/level_file.h"
#include "support/temp_dir.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;
// The real assets of the source tree, which the tests use as input. What they save goes under a
// TempDir, so the tree stays as it is.
const fs::path kLevelAssets = fs::path(VORN_SOURCE_DIR) / "assets";

// Follows one level from the editor through save, the game's reader and load. The edits are
// asserted one by one because each can be refused, and a refused edit would leave less to compare
// at the end.
TEST(CustomLevelsTest, ABuiltLevelSavesAsFilesTheGameReadsAndLoadsBackTheSame) {
  TempDir dir;
  CustomLevels custom(dir.path(), kLevelAssets);
  EditLevel level = EditLevel::flat(160, 300, Biome::Mountain, 5);
  ASSERT_TRUE(level.sculpt(Sculpt::Raise, {{10, 0}, 20, 1}));
  ASSERT_TRUE(level.paint(Paint::Gravel, {{0, 0}, 8, 1}));
  ASSERT_TRUE(level.addCoin({0, 10}));
  ASSERT_TRUE(level.addObstacle({"ramp", {0, 40}, {4, 1, 6}, 0, 12}));
  ASSERT_TRUE(level.scatter({"snowpine", {-70, -140}, {70, 140}, 40, 3}));
  ASSERT_EQ(custom.save("Hill Run", level.data()), "");
  for (const char* f : {"Hill Run.json", "Hill Run_height.png", "Hill Run_surface.png"}) {
    EXPECT_TRUE(fs::is_regular_file(custom.folder() / "Hill Run" / f)) << f;
    // The mask keeps just the permission bits, which must be exactly 0600: the owner reads and
    // writes, and group and others get nothing.
    EXPECT_EQ(fs::status(custom.folder() / "Hill Run" / f).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
  // The game's reader stands the pieces on the saved ground.
  nlohmann::json scene = nlohmann::json::parse(
      readLevelFile(kLevelAssets, custom.levelFile("Hill Run").string(), "LevelX"));
  EXPECT_EQ(scene["objects"][0]["name"], "LevelX");

  std::string error;
  std::optional<LevelData> back = custom.load("Hill Run", &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->columns, level.data().columns);
  EXPECT_EQ(back->rows, level.data().rows);
  EXPECT_EQ(back->biome, Biome::Mountain);
  EXPECT_EQ(back->surfaces, level.data().surfaces);
  // Heights are stored as 16-bit values over 7 m, so one step is about 0.0001 m and the tolerance
  // of 0.001 m leaves room for rounding. The surfaces above are compared exactly.
  for (size_t i = 0; i < back->heights.size(); ++i)
    ASSERT_NEAR(back->heights[i], level.data().heights[i], 0.001) << i;  // 16-bit steps of 7 m
  EXPECT_EQ(back->coins.size(), 1u);
  EXPECT_EQ(back->obstacles[0].kind, "ramp");
  // Scattered scenery stays one entry with its count, here 40.
  EXPECT_EQ(back->scenery[0].count, 40);
  ASSERT_EQ(custom.list().size(), 1u);
  EXPECT_EQ(custom.list()[0].name, "Hill Run");
  // Saving alone proves nothing; a level counts as proven after keepProof has stored a proof that
  // matches its files.
  EXPECT_FALSE(custom.list()[0].proven);
}

TEST(CustomLevelsTest, EveryGameLevelOpensInTheEditorAndSavesAsAPlayableLevel) {
  TempDir dir;
  CustomLevels custom(dir.path(), kLevelAssets);
  // Each level is decoded from the game's files, saved under a custom name and loaded again. The
  // asserts leave the test at the first level that fails, with its number or the decoder's
  // message.
  for (int n = 1; n <= 10; ++n) {
    std::string error;
    const fs::path file = kLevelAssets / "levels" / ("level_" + std::to_string(n) + ".json");
    std::optional<LevelData> level = decodeLevel(file, kLevelAssets, &error);
    ASSERT_TRUE(level) << error;
    EXPECT_GT(level->route.size(), 10u);
    const std::string name = "level " + std::to_string(n);
    ASSERT_EQ(custom.save(name, *level), "") << n;
    // What the editor does not edit comes through as the file had it.
    std::optional<LevelData> back = custom.load(name, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->fallZones.size(), level->fallZones.size()) << n;
    EXPECT_EQ(back->playArea.has_value(), level->playArea.has_value()) << n;
    EXPECT_EQ(back->route.size(), level->route.size()) << n;
    EXPECT_EQ(back->biome, level->biome) << n;
  }
  std::string error;
  // The loop compares a biome only with its own reloaded copy, so a decoder that gave every level
  // the same biome would pass it; this pins one real value. The result is dereferenced unchecked
  // because level 9 has already decoded in the loop.
  EXPECT_EQ(decodeLevel(kLevelAssets / "levels" / "level_9.json", kLevelAssets, &error)->biome,
            Biome::Mountain);
  EXPECT_EQ(custom.list().size(), 10u);
}

TEST(CustomLevelsTest, ANameCanNeverReachOutsideTheCustomFolder) {
  TempDir dir;
  CustomLevels custom(dir.path(), kLevelAssets);
  const LevelData level = EditLevel::flat(128, 128, Biome::Meadow).data();
  // Path separators of both kinds, parent steps, a leading dot, spaces at either end, a control
  // character and a name of 41 characters.
  for (const char* name : {"", "../up", "a/b", "..", ".hidden", " lead", "trail ", "tab\there",
                           "back\\slash", "x1234567890123456789012345678901234567890"}) {
    EXPECT_NE(levelNameProblem(name), "") << name;
    // save has to refuse the name by itself, since a caller may not have asked levelNameProblem
    // first.
    EXPECT_NE(custom.save(name, level), "") << name;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "up"));
  // The counterpart to the refusals: letters, digits, an inner space, an underscore and a hyphen
  // are all allowed.
  EXPECT_EQ(levelNameProblem("My level_2-b"), "");
}

TEST(CustomLevelsTest, ExportAndImportCarryTheLevelInOneFileAndImportIsUnproven) {
  TempDir a, b;
  CustomLevels from(a.path(), kLevelAssets), to(b.path(), kLevelAssets);
  EditLevel level = EditLevel::flat(128, 200, Biome::Forest);
  ASSERT_TRUE(level.addBox({3, 3}));
  ASSERT_EQ(from.save("Woods", level.data()), "");
  ProofResult proof;
  std::string error;
  // The hash is taken from the saved files, so the level has to be saved before a proof can be
  // made for it.
  proof.levelHash = levelHash(*from.files("Woods", &error));
  proof.runs.push_back({0, RunEnd::Finished, 20000});
  // The counts are the level's coins and boxes, here none and one. The run lists no box as taken,
  // yet the level is proven: a missed pickup does not stand in the way.
  completeProof(proof, 0, 1);
  ASSERT_EQ(from.keepProof("Woods", proof), "");
  EXPECT_TRUE(from.proven("Woods"));
  ASSERT_EQ(from.exportTo("Woods", a.path() / "woods.level"), "");

  std::string name;
  // The name works both ways: left unset, it is filled with the name in the file; set by the
  // caller, as with "Woods 2" below, it replaces that name.
  ASSERT_EQ(to.importFrom(a.path() / "woods.level", &name), "");
  EXPECT_EQ(name, "Woods");
  // The same hash shows that the level's content survived the trip. The level is unproven here
  // because the proof did not come along, not because its files differ.
  EXPECT_EQ(levelHash(*to.files("Woods", &error)), proof.levelHash);
  EXPECT_FALSE(to.proven("Woods"));  // proven again before it is played here
  EXPECT_NE(to.importFrom(a.path() / "woods.level", &name), "");  // never over a level
  std::string other = "Woods 2";
  ASSERT_EQ(to.importFrom(a.path() / "woods.level", &other), "");
  EXPECT_TRUE(to.exists("Woods 2"));
}

TEST(CustomLevelsTest, ABadImportIsRefusedWithOneMessageAndLeavesNothing) {
  TempDir dir;
  CustomLevels custom(dir.path(), kLevelAssets);
  ASSERT_EQ(custom.save("Good", EditLevel::flat(128, 128, Biome::Meadow).data()), "");
  ASSERT_EQ(custom.exportTo("Good", dir.path() / "good.level"), "");
  nlohmann::json good;
  std::ifstream(dir.path() / "good.level") >> good;
  // Renamed so that no case is refused merely because "Good" already exists in this folder.
  good["name"] = "Other";
  // Each variant edits a fresh copy of the valid export, so the one broken field is the only
  // reason for a refusal.
  auto variant = [&](auto edit) {
    nlohmann::json j = good;
    edit(j);
    return j.dump();
  };
  struct Case {
    std::string text, says;
  };
  // Each text is paired with a part of the message it must cause. The cases go from the outside
  // in: the JSON itself, the export's shape, its encoding and name, then the level's content. The
  // surface map put in place of the height map is still valid base64, so that case gets as far as
  // the check of the image's format.
  const Case cases[] = {
      {"not json", "not a level file"},
      {"{}", "not an exported level"},
      {variant([](auto& j) { j["heightmap"] = "@@@@"; }), "not base64"},
      {variant([](auto& j) { j["name"] = "../../etc"; }), "a level's name has only"},
      {variant([](auto& j) {
         j["level"]["route"] = {{0, 0, 10}};
       }),
       "/route: expected a list of at least two points"},
      {variant([](auto& j) { j["level"]["route"][0][2] = 500; }), "a target speed in m/s"},
      {variant([](auto& j) { j["heightmap"] = j["surfacemap"]; }), "16-bit grayscale PNG"},
      {variant([](auto& j) {
         j["level"]["obstacles"] = {{{"kind", "tank"}}};
       }),
       "missing"},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // importFrom opens the file. The same file is overwritten for every case.
    std::ofstream(dir.path() / "bad.level") << c.text;
    std::string name = "";
    const std::string error = custom.importFrom(dir.path() / "bad.level", &name);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  // Only "Good" is listed, so no refused import left a level behind.
  EXPECT_EQ(custom.list().size(), 1u);
}

TEST(CustomLevelsTest, AProofHoldsForTheFilesItProvedAndRecordsOnlyImprove) {
  TempDir dir;
  CustomLevels custom(dir.path(), kLevelAssets);
  EditLevel level = EditLevel::flat(128, 200, Biome::Meadow);
  ASSERT_EQ(custom.save("Track", level.data()), "");
  std::string error;
  ProofResult proof;
  proof.levelHash = levelHash(*custom.files("Track", &error));
  // One finishing vehicle is enough for a proof; the second one being stuck does not undo it.
  proof.runs = {{0, RunEnd::Finished, 31234}, {1, RunEnd::Stuck}};
  completeProof(proof, 0, 0);
  ASSERT_EQ(custom.keepProof("Track", proof), "");
  // Setting the proof's medal times keeps the level proven; any other change does not.
  ASSERT_TRUE(level.setMedals(proof.silverMs, proof.goldMs));
  ASSERT_EQ(custom.save("Track", level.data()), "");
  EXPECT_TRUE(custom.proven("Track"));
  // A coin is part of what the proof covers, so the hash of the newly saved files no longer
  // matches the stored one.
  ASSERT_TRUE(level.addCoin({0, 0}));
  ASSERT_EQ(custom.save("Track", level.data()), "");
  EXPECT_FALSE(custom.proven("Track"));

  // recordRun answers whether the run became the new best: 40000 ms is the first and counts, 45000
  // is slower and is dropped, 38000 replaces the best and brings its medal along. The level is
  // unproven at this point, and the records are kept all the same.
  EXPECT_TRUE(custom.recordRun("Track", 40000, 1, &error));
  EXPECT_FALSE(custom.recordRun("Track", 45000, 1, &error));
  EXPECT_TRUE(custom.recordRun("Track", 38000, 2, &error));
  ASSERT_EQ(custom.list().size(), 1u);
  EXPECT_EQ(custom.list()[0].bestMs, 38000);
  EXPECT_EQ(custom.list()[0].medal, 2);
}

// Silver is the free vehicle's time plus 3 %, raised to the next half second: 40100 gives 41303,
// so 41500. Gold is the fastest time raised the same way, 35200 to 35500, but at most the free
// vehicle's time less 500 ms. In the second case 29900 would round to 30000, so the limit of 29500
// applies. With no finisher both stay 0 and the level is not proven.
TEST(ProofTest, MedalTimesComeFromTheRunsAsTheGameLevelsGetTheirs) {
  struct Case {
    std::vector<VehicleRun> runs;
    int silverMs, goldMs;
  };
  const Case cases[] = {
      // silver: the free vehicle's 40.1 s and 3 % to the half second above; gold the fastest's.
      {{{0, RunEnd::Finished, 40100}, {1, RunEnd::Finished, 35200}}, 41500, 35500},
      // gold at least half a second under the free vehicle's own time
      {{{0, RunEnd::Finished, 30000}, {2, RunEnd::Finished, 29900}}, 31000, 29500},
      // the free vehicle stuck: the slowest finisher stands in for it
      {{{0, RunEnd::Stuck}, {1, RunEnd::Finished, 20000}, {2, RunEnd::Finished, 18000}},
       21000,
       18000},
      {{{0, RunEnd::Flipped}, {1, RunEnd::Fell}}, 0, 0},
  };
  for (const Case& c : cases) {
    ProofResult p;
    p.runs = c.runs;
    // Given to the first run of every case, also where that vehicle got stuck or flipped: a pickup
    // counts as reachable even if the run that took it never finished.
    p.runs[0].coinsTaken = {0, 2};
    completeProof(p, 4, 1);
    EXPECT_EQ(p.silverMs, c.silverMs);
    EXPECT_EQ(p.goldMs, c.goldMs);
    EXPECT_EQ(p.proven(), c.silverMs > 0);
    // Indices start at 0: of four coins, 0 and 2 were taken, which leaves 1 and 3. No run took the
    // single box, so box 0 is missed.
    EXPECT_EQ(p.coinsMissed, (std::vector<int>{1, 3}));
    EXPECT_EQ(p.boxesMissed, (std::vector<int>{0}));
    std::string error;
    // The proof is kept as JSON, so it has to survive that form in every case, including the one
    // without a finisher.
    std::optional<ProofResult> back = proofFromJson(proofToJson(p), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->runs.size(), p.runs.size());
    EXPECT_EQ(back->silverMs, p.silverMs);
  }
}

}  // namespace
}  // namespace vorn::testing
