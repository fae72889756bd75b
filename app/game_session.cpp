#include "app/game_session.h"

#include <cmath>

#include "app/editor/custom_slot.h"
#include "app/editor/editor_session.h"
#include "app/editor/screen_link.h"
#include "app/game_types.h"
#include "app/save_notice.h"
#include "app/scene_table.h"
#include "content/level/level_file.h"
#include "core/audio_prefs.h"
#include "core/prefs.h"
#include "core/save_check.h"

#ifndef VORN_ASSET_DIR
#error "VORN_ASSET_DIR must name the built-in asset directory"
#endif

namespace vorn {

namespace fs = std::filesystem;

fs::path GameSession::builtInAssets() {
  // An installed game keeps its assets in PREFIX/share/vorn-offroad beside PREFIX/games; a binary
  // in the build tree reads the source tree's.
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path installed = exe.parent_path().parent_path() / "share/vorn-offroad/assets";
    if (fs::is_regular_file(installed / "scenes/splash.json", ec)) return installed;
  }
  return VORN_ASSET_DIR;
}

GameSession::GameSession(const SessionOptions& o) {
  store_ = PrefStore::open(o.dataDir.empty() ? PrefStore::defaultDataDir() : o.dataDir);
  warnAboutEditedSave(*store_);
  setPrefs(store_.get());
  sdk_ = std::make_unique<adsdk::AdSdk>(o.ads);
  adsdk::AdSdk::setCurrent(sdk_.get());
  registerAllTypes(registry_);
  // The custom level, when one is set, is read in the place of its slot's own level file.
  registry_.addFileReader(
      "level", [this](const fs::path& assetDir, const std::string& file, const std::string& name) {
        if (!customLevel_.empty() && name == "Level" + std::to_string(kCustomLevelSlot + 1))
          return readCustomLevelInSlot(assetDir, file, fs::absolute(customLevel_), name);
        return readLevelFile(assetDir, file, name);
      });
  std::unique_ptr<AppServices> app;
  if (o.headless)
    app = std::make_unique<HeadlessAppServices>();
  else
    app = std::make_unique<DesktopAppServices>();
  runtime_ = std::make_unique<Runtime>(o.assets.empty() ? builtInAssets() : o.assets, registry_,
                                       std::move(app));
  drive_ = std::make_unique<DriveControl>(*runtime_, *store_);
  drive_->setSeed(o.ads.seed);
  // The last run of each level is kept beside the saves.
  drive_->setLastRunFolder(store_->filePath().parent_path() / "replays");
  runtime_->addSystemFactory(drive_->beforePhysics());
  registerSystems(*runtime_);
  runtime_->addSystemFactory(drive_->afterPhysics());
  adsdk::AdSdk* sdk = sdk_.get();
  runtime_->addFrameHook([sdk](double dt) { sdk->advance(dt); });
  runtime_->setFrameWorkHeld([sdk] { return sdk->fullScreenAdShowing(); });
  // The stored sound settings reach the mix now and at the start of every frame.
  PrefStore* store = store_.get();
  applyAudioPrefs(*store, audioMix());
  runtime_->addFrameHook([store](double) { applyAudioPrefs(*store, audioMix()); });
  runtime_->setSceneTable(gameSceneTable());
  watchSaveFailures(*runtime_, *store_);
  editor_ = std::make_unique<EditorSession>(*this);
  // The editor's screens reach this session's editor, save and drive control.
  linkScreens(this);
}

GameSession::~GameSession() {
  linkScreens(nullptr);
  // The scenes go before the SDK (the ad service destroys its banners) and the store, and before
  // the editor: a custom level's run still under way ends on the saves it was played on.
  runtime_.reset();
  editor_.reset();  // stops a proof under way and puts the player's saves back
  adsdk::AdSdk::setCurrent(nullptr);
  sdk_.reset();
  store_->checkpoint();
  setPrefs(nullptr);
}

bool GameSession::start(const std::string& scene) {
  std::string name = scene;
  if (scene.size() > 5 && scene.ends_with(".json")) {
    auto table = runtime_->sceneTable();
    name = fs::path(scene).stem().string();
    table.push_back({name, scene});
    runtime_->setSceneTable(table);
  }
  if (!runtime_->loadSceneNow(name)) return false;
  runtime_->app().keepScreenOn(true);
  return true;
}

bool GameSession::frame(double seconds) {
  runtime_->frame(seconds);
  return !runtime_->app().quitRequested() && runtime_->fatalError().empty();
}

void GameSession::run(double seconds) {
  long frames = std::lround(seconds / kFrame);
  for (long i = 0; i < frames && frame(kFrame); ++i) {
  }
}

}  // namespace vorn
