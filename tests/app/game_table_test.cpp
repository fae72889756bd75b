// Every place that counts the levels or lists the vehicles agrees with the game table
// (core/game_table.h): the gameplay scene, the garage, the level select, the level files under
// assets/levels and the command line's ranges. Each place is one row of a table, read from the real
// scene files as the game loads them; a row that disagrees names the place and both values. (The
// code's own lists of levels and families are held to the table by static_asserts.)
#include "core/game_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_session.h"
#include "app/game_types.h"
#include "engine/audio/engine_sound.h"
#include "engine/audio/vehicle_sounds.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "gameplay/level_route.h"
#include "garage/garage_vorn_kx.h"
#include "menus/levels_vorn_kx.h"
#include "support/temp_dir.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// One place: what it holds and what the game table says it should, both as text.
struct Place {
  std::string where;
  std::string holds;
  std::string table;
};

std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : " ") + s;
  return out;
}

std::string count(size_t n) {
  return std::to_string(n);
}

// What the table says, in the forms the places are read in.
const std::string kLevels = std::to_string(game::kLevelCount);
const std::string kVehicles = std::to_string(game::kVehicleCount);

std::string tablePrices() {
  std::vector<std::string> out;
  for (const game::VehicleEntry& v : game::kVehicles) out.push_back(std::to_string(v.price));
  return join(out);
}

std::string tableLevelFiles() {
  std::vector<std::string> out;
  for (int n = 1; n <= game::kLevelCount; ++n)
    out.push_back("level_" + std::to_string(n) + ".json");
  return join(out);
}

template <typename T>
size_t componentsIn(const Scene& scene) {
  size_t n = 0;
  scene.forEachObject([&](SceneObject& o) { n += o.getComponent<T>() != nullptr; });
  return n;
}

std::string text(const Scene& scene, const std::string& path) {
  SceneObject* o = scene.find(path);
  TextLabel* t = o ? o->getComponent<TextLabel>() : nullptr;
  return t ? t->text : "(no " + path + ")";
}

// The highest N that `--flag N` takes (0: none of 1 to 99).
std::string commandLineTop(const std::string& flag) {
  int top = 0;
  for (int n = 1; n < 100; ++n)
    if (parseCommandLine({flag, std::to_string(n)}).error.empty()) top = n;
  return std::to_string(top);
}

// Every place of the game read from the asset directory `assets` (the game's own when empty).
std::vector<Place> places(const fs::path& assets, const fs::path& data) {
  std::vector<Place> out;
  auto add = [&](std::string where, std::string holds, const std::string& table) {
    out.push_back({std::move(where), std::move(holds), table});
  };
  resetClassWideState();
  SessionOptions o;
  o.dataDir = data;
  o.assets = assets;
  o.ads.fill = adsdk::FillMode::None;
  // Starts `name` and runs its first frame; a row says so when it does not load.
  auto started = [&](GameSession& s, const std::string& name, const std::string& where) {
    if (!s.start(name)) {
      add(where, "does not load: " + s.fatalError(), "loads");
      return false;
    }
    s.frame();
    return true;
  };
  {
    GameSession s(o);
    if (!started(s, "GamePlayVorn1", "gameplay scene")) return out;
    const Scene& scene = *s.runtime().activeScene();
    const GamePlay_Vorn_Kx* g = scene.findComponent<GamePlay_Vorn_Kx>();
    if (!g) {
      add("gameplay scene", "no GamePlay_Vorn_Kx", "a level controller");
      return out;
    }
    const std::string at = "gameplay scene: GamePlay_Vorn_Kx.";
    add(at + "Levels", count(g->Levels.size()), kLevels);
    size_t routed = 0;
    for (SceneObject* l : g->Levels) routed += l && l->getComponent<LevelRoute>();
    add(at + "Levels with a LevelRoute (placed level files)", count(routed), kLevels);
    add(at + "Level_No_Text", count(g->Level_No_Text.size()), kLevels);
    add(at + "Level_Instructoin_Text", count(g->Level_Instructoin_Text.size()), kLevels);
    add(at + "Player_Positions", count(g->Player_Positions.size()), kLevels);
    add(at + "EndingScene", count(g->EndingScene.size()), kLevels);
    add(at + "FinishSounds", count(g->FinishSounds.size()), kLevels);
    add(at + "LevelMusic", count(g->LevelMusic.size()), kLevels);
    add(at + "Players", count(g->Players.size()), kVehicles);
    const VehicleSounds* fx = scene.findComponent<VehicleSounds>();
    add("gameplay scene: VehicleSounds.vehicles", fx ? count(fx->vehicles.size()) : "none",
        kVehicles);
    add("gameplay scene: EngineSound components", count(componentsIn<EngineSound>(scene)),
        kVehicles);
  }
  {
    GameSession s(o);
    if (!started(s, "MainMenuVorn1", "main menu scene")) return out;
    const Scene& scene = *s.runtime().activeScene();
    const Levels_Vorn_Kx* select = scene.findComponent<Levels_Vorn_Kx>();
    // Level 1 is always open: the buttons are those of the other levels.
    add("level select: Levels_Vorn_Kx.LevelButton + level 1",
        select ? count(select->LevelButton.size() + 1) : "none", kLevels);
    const Garage_Vorn_Kx* g = scene.findComponent<Garage_Vorn_Kx>();
    if (!g) {
      add("garage scene", "no Garage_Vorn_Kx", "a garage");
      return out;
    }
    const std::string at = "garage scene: Garage_Vorn_Kx.";
    add(at + "Vehicle", count(g->Vehicle.size()), kVehicles);
    add(at + "VehiclePosition", count(g->VehiclePosition.size()), kVehicles);
    std::vector<std::string> prices;
    for (int p : g->VehiclePrice) prices.push_back(std::to_string(p));
    add(at + "VehiclePrice", join(prices), tablePrices());
    add(at + "Truck_Texture_Buttons (body families)", count(g->Truck_Texture_Buttons.size()),
        std::to_string(game::kBodyFamilies));
    add(at + "Rim_Buttons (rim families)", count(g->Rim_Buttons.size()),
        std::to_string(game::kRimFamilies));
    std::vector<std::string> paintNames, rimNames;
    for (int k = 1; k <= game::kBodyFamilies; ++k)
      paintNames.push_back(
          text(scene, "GarageScreen/Canvas/BodyPanel" + std::to_string(k) + "/Sheet/Title"));
    for (int k = 1; k <= game::kRimFamilies; ++k)
      rimNames.push_back(
          text(scene, "GarageScreen/Canvas/RimPanel" + std::to_string(k) + "/Sheet/Title"));
    std::vector<std::string> wantPaint, wantRim;
    for (const game::VehicleEntry& v : game::kVehicles) {
      wantPaint.push_back("Paint: " + std::string(v.name));
      wantRim.push_back("Rims: " + std::string(v.name));
    }
    add("garage scene: body-paint sheet titles", join(paintNames), join(wantPaint));
    add("garage scene: rim sheet titles", join(rimNames), join(wantRim));
    add("garage scene: a body-paint sheet past the last family",
        scene.find("GarageScreen/Canvas/BodyPanel" + std::to_string(game::kBodyFamilies + 1))
            ? "present"
            : "none",
        "none");
  }
  // Every level description file is placed: none written beside the others that nothing loads.
  std::vector<std::string> files;
  const fs::path levels = (assets.empty() ? GameSession::builtInAssets() : assets) / "levels";
  for (const auto& e : fs::directory_iterator(levels))
    if (e.path().extension() == ".json") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    return std::make_pair(a.size(), a) < std::make_pair(b.size(), b);
  });
  add("level files: assets/levels/*.json", join(files), tableLevelFiles());
  add("code: command line --level takes 1 to", commandLineTop("--level"), kLevels);
  add("code: command line --vehicle takes 1 to", commandLineTop("--vehicle"), kVehicles);
  resetClassWideState();
  return out;
}

std::vector<std::string> disagreements(const std::vector<Place>& table) {
  std::vector<std::string> out;
  for (const Place& p : table)
    if (p.holds != p.table)
      out.push_back(p.where + " holds [" + p.holds + "], the game table says [" + p.table + "]");
  return out;
}

// An asset directory that is the game's own, with `replace` files (relative paths) given new text
// and `extra` files added; everything else is a link to the real file.
class PlantedAssets {
 public:
  PlantedAssets(const std::vector<std::pair<std::string, std::string>>& replace,
                const std::vector<std::pair<std::string, std::string>>& extra) {
    const fs::path real = GameSession::builtInAssets();
    std::vector<fs::path> changed;
    for (const auto& [rel, text] : replace) changed.emplace_back(rel);
    for (const auto& [rel, text] : extra) changed.emplace_back(rel);
    mirror(real, dir_.path(), fs::path(), changed);
    for (const auto& [rel, body] : replace) write(rel, body);
    for (const auto& [rel, body] : extra) write(rel, body);
  }
  const fs::path& path() const { return dir_.path(); }

 private:
  // Links each entry of `from` into `to`, except that a folder holding a changed file is made
  // afresh and mirrored one level down.
  static void mirror(const fs::path& from, const fs::path& to, const fs::path& rel,
                     const std::vector<fs::path>& changed) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from)) {
      const fs::path r = rel / e.path().filename();
      bool holds = false, is = false;
      for (const fs::path& c : changed) {
        is = is || c == r;
        holds = holds || (c.string().rfind(r.string() + "/", 0) == 0);
      }
      if (is) continue;
      if (holds)
        mirror(e.path(), to / e.path().filename(), r, changed);
      else
        fs::create_symlink(e.path(), to / e.path().filename());
    }
  }
  void write(const std::string& rel, const std::string& body) {
    std::ofstream(dir_.path() / rel) << body;
  }
  TempDir dir_;
};

std::string readAsset(const std::string& rel) {
  std::ifstream in(GameSession::builtInAssets() / rel);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GameTable, EveryPlaceAgreesWithTheTable) {
  TempDir data;
  const std::vector<Place> table = places({}, data.path());
  ASSERT_FALSE(table.empty());
  for (const std::string& d : disagreements(table)) ADD_FAILURE() << d;
}

// The check finds what drifts: the hand-written level select losing a level's button, and a level
// file added beside the others that the gameplay scene does not place.
TEST(GameTable, APlantedMismatchIsNamedWithBothValues) {
  json select = json::parse(readAsset("scenes/main_menu/level_select.json"));
  bool cut = false;
  std::function<void(json&)> cutLast = [&](json& objects) {
    for (json& o : objects) {
      if (o.contains("components"))
        for (json& c : o["components"])
          if (c["type"] == "Levels_Vorn_Kx" && !cut) {
            c["LevelButton"].erase(c["LevelButton"].size() - 1);
            cut = true;
          }
      if (o.contains("children")) cutLast(o["children"]);
    }
  };
  cutLast(select["objects"]);
  ASSERT_TRUE(cut);
  struct Plant {
    const char* name;
    std::vector<std::pair<std::string, std::string>> replace, extra;
    std::string expected;
  };
  const Plant plants[] = {
      {"level select one button short",
       {{"scenes/main_menu/level_select.json", select.dump()}},
       {},
       "level select: Levels_Vorn_Kx.LevelButton + level 1 holds [" +
           std::to_string(game::kLevelCount - 1) + "], the game table says [" + kLevels + "]"},
      {"a level file nothing places",
       {},
       {{"levels/level_" + std::to_string(game::kLevelCount + 1) + ".json",
         readAsset("levels/level_1.json")}},
       "level files: assets/levels/*.json holds [" + tableLevelFiles() + " level_" +
           std::to_string(game::kLevelCount + 1) + ".json], the game table says [" +
           tableLevelFiles() + "]"},
  };
  for (const Plant& p : plants) {
    SCOPED_TRACE(p.name);
    PlantedAssets assets(p.replace, p.extra);
    TempDir data;
    const std::vector<std::string> found = disagreements(places(assets.path(), data.path()));
    ASSERT_EQ(found.size(), 1u) << join(found);
    EXPECT_EQ(found[0], p.expected);
  }
}

}  // namespace
}  // namespace vorn::testing
