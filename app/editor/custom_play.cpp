#include "app/editor/custom_play.h"

#include <unistd.h>

#include <utility>

#include "app/game_session.h"
#include "content/editor/custom_levels.h"
#include "core/best_time.h"
#include "core/medals.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/base/log.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "garage/garage_vorn_kx.h"
#include "menus/levels_vorn_kx.h"

namespace vorn {

namespace fs = std::filesystem;

namespace {
constexpr const char* kGameplayScene = "GamePlayVorn1";
constexpr const char* kMainMenuScene = "MainMenuVorn1";
constexpr int kSlot = GameSession::kCustomLevelSlot;
}  // namespace

CustomPlay::CustomPlay(GameSession& session, CustomLevels& custom)
    : session_(session), custom_(custom) {
  // The runtime keeps its hooks for good: this one does nothing once the play is gone.
  session_.runtime().addFrameHook([this, alive = std::weak_ptr<bool>(alive_)](double) {
    if (!alive.expired()) frame();
  });
}

CustomPlay::~CustomPlay() {
  end();
  alive_.reset();
}

std::string CustomPlay::begin(const std::string& name, int vehicle, const std::string& backScene) {
  if (!custom_.exists(name)) return "no custom level named \"" + name + "\"";
  if (!custom_.proven(name))
    return "the custom level \"" + name + "\" is not proven: no vehicle has finished it yet";
  return start({custom_.levelFile(name), name, vehicle, backScene, true});
}

std::string CustomPlay::start(const Run& run) {
  end();
  said_.clear();
  PrefStore& real = session_.store();
  scratchDir_ = custom_.folder() / (".play-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(scratchDir_, ec);
  try {
    scratch_ = PrefStore::open(scratchDir_);
  } catch (const std::exception& e) {
    scratch_.reset();
    return std::string("cannot make the saves to play the level on: ") + e.what();
  }
  // The player's vehicles, upgrades and settings, as the run reads them.
  for (const std::string& key : real.keys()) {
    std::optional<PrefValue> v = real.storedValue(key);
    if (!v) continue;
    if (const int* n = std::get_if<int>(&*v))
      scratch_->setInt(key, *n);
    else
      scratch_->setString(key, std::get<std::string>(*v));
  }
  // The slot's records start empty: its best time and medal are the custom level's, not the
  // first level's.
  scratch_->setInt(compositeKey(keys::BestTimeBase, kSlot), 0);
  scratch_->setInt(compositeKey(keys::MedalBase, kSlot), 0);
  setPrefs(scratch_.get());
  // A proven custom level keeps its last and best runs with it; a test drive's go with the
  // scratch folder, so no ghost of the first level is raced and none is left behind.
  session_.drive().setLastRunFolder(run.keepReplays && !run.name.empty()
                                        ? custom_.folder() / run.name / "replays"
                                        : scratchDir_ / "replays");
  session_.setCustomLevel(run.levelFile);
  Levels_Vorn_Kx::LevelNo = kSlot;
  if (run.vehicle >= 0) Garage_Vorn_Kx::_index = run.vehicle;
  GamePlay_Vorn_Kx::HomeScene = run.backScene;
  GamePlay_Vorn_Kx::NextGoesHome = true;
  name_ = run.name;
  entered_ = false;
  session_.runtime().loadScene(kGameplayScene);
  Log::info(run.name.empty() ? std::string("editor: test drive")
                             : "editor: playing the custom level \"" + run.name + "\"");
  return {};
}

void CustomPlay::keepRecord() {
  // The run keeps its best time and medal under the slot's keys of the scratch saves.
  const int ms = bestTimeMs(*scratch_, kSlot);
  const int medal = static_cast<int>(bestMedal(*scratch_, kSlot));
  if (ms <= 0 || name_.empty()) return;
  std::string error;
  if (custom_.recordRun(name_, ms, medal, &error)) {
    Log::info("editor: \"" + name_ + "\" best time " + formatRunTime(ms));
    said_ = "A new best time on " + name_ + ": " + formatRunTime(ms);
  } else if (!error.empty()) {
    Log::warning("editor: the record of \"" + name_ + "\" was not kept: " + error);
    said_ = "The run's time was not kept: " + error;
  }
}

void CustomPlay::frame() {
  if (!scratch_) return;
  Scene* scene = session_.runtime().activeScene();
  const bool inGameplay = scene && scene->name() == kGameplayScene;
  if (!entered_) {
    entered_ = inGameplay;
    return;
  }
  keepRecord();
  if (!inGameplay) finish();
}

std::string CustomPlay::end() {
  finish();
  return std::exchange(said_, {});
}

void CustomPlay::finish() {
  if (scratch_) {
    keepRecord();
    setPrefs(&session_.store());
    session_.drive().setLastRunFolder(session_.store().filePath().parent_path() / "replays");
    session_.setCustomLevel({});
    scratch_.reset();
    std::error_code ec;
    fs::remove_all(scratchDir_, ec);
    name_.clear();
    GamePlay_Vorn_Kx::HomeScene = kMainMenuScene;
    GamePlay_Vorn_Kx::NextGoesHome = false;
    Levels_Vorn_Kx::LevelNo = 0;
  }
}

}  // namespace vorn
