#include "fuzz/targets/fuzz_targets.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/game_session.h"
#include "app/game_types.h"
#include "app/script/script_runner.h"
#include "content/drive/replay_file.h"
#include "content/level/level_file.h"
#include "engine/base/log.h"
#include "engine/physics/shapes.h"
#include "engine/physics/terrain_surfaces.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_object.h"
#include "fuzz/targets/scratch_dir.h"

namespace vorn::fuzz {
namespace {

namespace fs = std::filesystem;

// The log would print every rejected line; the fuzzers look only for crashes.
void quietLog() {
  static const bool once = [] {
    Log::setConsole(false);
    return true;
  }();
  (void)once;
}

// A level folder holding the real levels' pictures and the first level's file as level.json, so
// that the real level files (the seeds) find their pictures there.
const fs::path& levelDir() {
  static const fs::path dir = [] {
    const fs::path d = scratchDir() / "level";
    const fs::path real = GameSession::builtInAssets() / "levels";
    fs::create_directories(d / "levels");
    for (const auto& e : fs::directory_iterator(real))
      if (e.path().extension() == ".png")
        fs::copy_file(e.path(), d / "levels" / e.path().filename(),
                      fs::copy_options::overwrite_existing);
    fs::copy_file(real / "level_1.json", d / "levels" / "level.json",
                  fs::copy_options::overwrite_existing);
    return d;
  }();
  return dir;
}

// Reads the level; the pieces it makes are what the scene loader takes next.
void readLevel(const std::string& file) {
  try {
    readLevelFile(levelDir(), "levels/" + file, "Fuzz");
  } catch (const SceneFileError&) {
  }
}

// Writes `file` in the level folder for one input, then puts the real one back.
template <class Fn>
void withLevelPart(const std::string& file, const uint8_t* data, size_t size, Fn fn) {
  const fs::path path = levelDir() / "levels" / file;
  const std::string real = readBytes(path);
  writeBytes(path, data, size);
  fn();
  writeBytes(path, reinterpret_cast<const uint8_t*>(real.data()), real.size());
}

}  // namespace

int sceneLoader(const uint8_t* data, size_t size) {
  quietLog();
  static TypeRegistry registry = [] {
    TypeRegistry r;
    registerAllTypes(r);  // the game's own component types, as the real files name them
    return r;
  }();
  const fs::path dir = scratchDir() / "scene";
  fs::create_directories(dir);
  writeBytes(dir / "main.json", data, size);
  try {
    loadSceneFile(dir, "main.json", "Fuzz", 0, registry);
  } catch (const SceneFileError&) {
  }
  return 0;
}

int scriptParser(const uint8_t* data, size_t size) {
  quietLog();
  // One game for every input: building one costs far more than a script line. A run that has
  // quit or failed is replaced.
  static std::unique_ptr<GameSession> session;
  static LogCapture capture;
  const fs::path dir = scratchDir() / "script";
  if (!session || session->runtime().app().quitRequested() ||
      !session->runtime().fatalError().empty()) {
    const bool first = !session;
    session.reset();
    SessionOptions o;
    o.dataDir = dir / "data";
    session = std::make_unique<GameSession>(o);
    session->start("scenes/fixtures/button_show.json");
    // Ends the game before the statics it made on the way (the ad SDK's slot, the log) go.
    if (first) std::atexit([] { session.reset(); });
  }
  fs::create_directories(dir);
  writeBytes(dir / "input.script", data, size);
  // A budget of frames per input, so that a long wait is cut short rather than timing out.
  int frames = 0;
  ScriptHost host(session->runtime(), session->store(), capture,
                  [&frames](double dt) { return ++frames <= 120 && session->frame(dt); });
  adsdk::AdSdk& sdk = session->ads();
  host.adOnShow = [&sdk] {
    auto shown = sdk.shownAd();
    return shown ? std::string(adsdk::adFormatName(shown->format)) : "none";
  };
  host.adCommand = [&sdk](bool earn) { return earn ? sdk.earnShownAd() : sdk.closeShownAd(); };
  ScriptRunner(host).runFile((dir / "input.script").string());
  capture.clear();
  return 0;
}

int storeOpen(const uint8_t* data, size_t size) {
  quietLog();
  const fs::path dir = scratchDir() / "store";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  writeBytes(dir / PrefStore::kFileName, data, size);
  try {
    auto store = PrefStore::open(dir);
    // What the game does next with a store it opened: read, dump and write through.
    (void)store->dumpJson();
    store->setInt("TotalCash", store->getInt("TotalCash"));
  } catch (const std::runtime_error&) {
  }
  return 0;
}

int levelFile(const uint8_t* data, size_t size) {
  quietLog();
  levelDir();
  writeBytes(levelDir() / "levels" / "fuzzed.json", data, size);
  readLevel("fuzzed.json");
  return 0;
}

int levelHeightmap(const uint8_t* data, size_t size) {
  quietLog();
  withLevelPart("level_1_height.png", data, size, [] { readLevel("level.json"); });
  return 0;
}

int levelSurfaceMap(const uint8_t* data, size_t size) {
  quietLog();
  withLevelPart("level_1_surface.png", data, size, [] {
    readLevel("level.json");
    // The ground's own reader too, as a scene file naming the picture reaches it.
    SceneObject ground("Ground");
    auto* shape = ground.add<TerrainShape>();
    shape->columns = shape->rows = 2;
    shape->heights = {0, 0, 0, 0};
    auto* surfaces = ground.add<TerrainSurfaces>();
    surfaces->image = (levelDir() / "levels" / "level_1_surface.png").string();
    surfaces->colors = {{0.3f, 0.5f, 0.2f, 1}, {0.6f, 0.4f, 0.3f, 1}};
    (void)surfaces->surfaceAt({0.2f, 0, 0.3f});
  });
  return 0;
}

int replayFile(const uint8_t* data, size_t size) {
  quietLog();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<RunRecord> run = parseReplay(bytes, &error);
  if (!run) return 0;
  // What a replay that reads becomes: written again, it reads the same.
  std::optional<RunRecord> again = parseReplay(encodeReplay(*run), &error);
  if (!again || again->steps != run->steps || again->level != run->level ||
      again->vehicle != run->vehicle || again->finishStep != run->finishStep)
    std::abort();
  return 0;
}

const std::vector<Target>& targets() {
  static const std::vector<Target> all{
      {"scene_loader", sceneLoader},
      {"script_parser", scriptParser},
      {"store_open", storeOpen},
      {"level_file", levelFile},
      {"level_heightmap", levelHeightmap},
      {"level_surfacemap", levelSurfaceMap},
      {"replay", replayFile},
  };
  return all;
}

}  // namespace vorn::fuzz
