#include "fuzz/targets/fuzz_targets.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/game_session.h"
#include "app/game_types.h"
#include "app/script/script_runner.h"
#include "engine/base/log.h"
#include "engine/scene/scene_loader.h"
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

const std::vector<Target>& targets() {
  static const std::vector<Target> all{
      {"scene_loader", sceneLoader},
      {"script_parser", scriptParser},
      {"store_open", storeOpen},
  };
  return all;
}

}  // namespace vorn::fuzz
