#include "app/game_app.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/game_types.h"
#include "app/scene_table.h"
#include "app/script/script_runner.h"
#include "core/prefs.h"
#include "engine/adsdk/ad_sdk.h"
#include "engine/core/log.h"
#include "engine/scene/scene_loader.h"

#ifndef VORN_ASSET_DIR
#error "VORN_ASSET_DIR must name the built-in asset directory"
#endif

namespace vorn {
namespace {

namespace fs = std::filesystem;
constexpr double kHeadlessFrame = 1.0 / 60.0;

int fatal(const std::string& message, int status = 2) {
  std::fprintf(stderr, "vorn-offroad: %s\n", message.c_str());
  return status;
}

adsdk::AdSdkSettings adSettings(const Options& o) {
  adsdk::AdSdkSettings s;
  s.fill = adsdk::fillModeFromName(o.ads).value_or(adsdk::FillMode::Fill);
  s.latency = o.adLatency;
  s.seed = o.seed;
  return s;
}

// A fixture scene can be started by its file (below the asset directory) as well as by name.
std::string startScene(const Options& o, std::vector<SceneEntry>& table) {
  if (o.scene.empty()) return table.front().name;
  if (o.scene.size() > 5 && o.scene.ends_with(".json")) {
    std::string name = fs::path(o.scene).stem().string();
    table.push_back({name, o.scene});
    return name;
  }
  return o.scene;
}

std::string adOnShow() {
  auto* sdk = adsdk::AdSdk::current();
  auto shown = sdk ? sdk->shownAd() : std::nullopt;
  if (!shown) return "none";
  return std::string(adsdk::adFormatName(shown->format));
}

std::string bannerState(const std::string& position) {
  auto pos = adsdk::adPositionFromName(position);
  if (!pos) return "";
  auto* sdk = adsdk::AdSdk::current();
  auto b = sdk ? sdk->bannerAt(*pos) : std::nullopt;
  if (!b) return "none";
  switch (b->state) {
    case adsdk::BannerStatus::Shown: return "shown";
    case adsdk::BannerStatus::Hidden: return "hidden";
    default: return "none";  // not (yet) on screen
  }
}

}  // namespace

int runGame(const Options& o) {
  if (o.help) {
    std::fputs(usageText(), stdout);
    return 0;
  }
  if (o.version) {
    std::puts("vorn-offroad 0.1.0");
    return 0;
  }
  if (!o.logFile.empty() && !Log::openFile(o.logFile)) return fatal("cannot write the log file " + o.logFile);
  LogCapture capture;

  fs::path assets = o.assets.empty() ? fs::path(VORN_ASSET_DIR) : fs::path(o.assets);
  if (!fs::is_directory(assets)) return fatal("the asset directory " + assets.string() + " does not exist");

  std::unique_ptr<PrefStore> store;
  try {
    store = PrefStore::open(o.dataDir.empty() ? PrefStore::defaultDataDir() : fs::path(o.dataDir));
  } catch (const std::exception& e) {
    return fatal(std::string("cannot open the save store: ") + e.what());
  }
  setPrefs(store.get());

  adsdk::AdSdk sdk(adSettings(o));
  adsdk::AdSdk::setCurrent(&sdk);

  TypeRegistry registry;
  registerAllTypes(registry);
  int status = 0;
  {
    Runtime rt(assets, registry,
               o.headless ? std::unique_ptr<AppServices>(std::make_unique<HeadlessAppServices>())
                          : std::make_unique<DesktopAppServices>());
    rt.addFrameHook([&sdk](double dt) { sdk.advance(dt); });
    rt.setFrameWorkHeld([&sdk] { return sdk.fullScreenAdShowing(); });
    std::vector<SceneEntry> table = gameSceneTable();
    std::string first = startScene(o, table);
    rt.setSceneTable(table);
    if (!rt.loadSceneNow(first)) {
      status = fatal(rt.fatalError().empty() ? "no scene named \"" + first + "\"" : rt.fatalError());
    } else {
      rt.app().keepScreenOn(true);
      auto frame = [&rt](double dt) {
        rt.frame(dt);
        return !rt.app().quitRequested();
      };
      frame(kHeadlessFrame);  // scripts begin after the start scene's first frame
      if (!o.script.empty()) {
        ScriptHost host{rt, *store, capture, frame, {}, {}, {}, {}, {}};
        host.adOnShow = adOnShow;
        host.bannerState = bannerState;
        host.adCommand = [&sdk](bool earn) { return earn ? sdk.earnShownAd() : sdk.closeShownAd(); };
        status = ScriptRunner(host).runFile(o.script);
      } else {
        // The headless demo: a minute of the start scene.
        for (int i = 0; i < 3600 && frame(kHeadlessFrame) && rt.fatalError().empty(); ++i) {
        }
      }
      if (!rt.fatalError().empty() && status == 0) status = fatal(rt.fatalError());
    }
  }
  adsdk::AdSdk::setCurrent(nullptr);
  store->checkpoint();
  if (o.dumpPrefs) std::printf("%s\n", store->dumpJson().c_str());
  setPrefs(nullptr);
  Log::closeFile();
  return status;
}

}  // namespace vorn
