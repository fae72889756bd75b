#include "app/editor/custom_play.h"

#include <unistd.h>

#include "app/game_session.h"
#include "content/editor/custom_levels.h"
#include "core/best_time.h"
#include "core/medals.h"
#include "core/prefs.h"
#include "engine/base/log.h"
#include "menus/levels_vorn_kx.h"

namespace vorn {

namespace fs = std::filesystem;

namespace {
constexpr const char* kGameplayScene = "GamePlayVorn1";
}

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

std::string CustomPlay::begin(const std::string& name) {
  if (!custom_.exists(name)) return "no custom level named \"" + name + "\"";
  if (!custom_.proven(name))
    return "the custom level \"" + name + "\" is not proven: no vehicle has finished it yet";
  return start(custom_.levelFile(name), name);
}

std::string CustomPlay::testDrive(const fs::path& levelFile) {
  return start(levelFile, "");
}

std::string CustomPlay::start(const fs::path& levelFile, const std::string& name) {
  end();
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
  setPrefs(scratch_.get());
  // A custom level keeps its last and best runs with it; a test drive keeps none.
  session_.drive().setLastRunFolder(name.empty() ? fs::path()
                                                 : custom_.folder() / name / "replays");
  session_.setCustomLevel(levelFile);
  Levels_Vorn_Kx::LevelNo = GameSession::kCustomLevelSlot;
  name_ = name;
  entered_ = false;
  session_.runtime().loadScene(kGameplayScene);
  Log::info(name.empty() ? std::string("editor: test drive")
                         : "editor: playing the custom level \"" + name + "\"");
  return {};
}

void CustomPlay::frame() {
  if (!scratch_) return;
  Scene* scene = session_.runtime().activeScene();
  const bool inGameplay = scene && scene->name() == kGameplayScene;
  if (!entered_) {
    entered_ = inGameplay;
    return;
  }
  // The run keeps its best time and medal under the slot's keys of the scratch saves.
  const int ms = bestTimeMs(*scratch_, GameSession::kCustomLevelSlot);
  const int medal = static_cast<int>(bestMedal(*scratch_, GameSession::kCustomLevelSlot));
  if (ms > 0 && !name_.empty()) {
    std::string error;
    if (custom_.recordRun(name_, ms, medal, &error))
      Log::info("editor: \"" + name_ + "\" best time " + formatRunTime(ms));
    else if (!error.empty())
      Log::warning("editor: the record of \"" + name_ + "\" was not kept: " + error);
  }
  if (!inGameplay) end();
}

void CustomPlay::end() {
  if (!scratch_) return;
  setPrefs(&session_.store());
  session_.drive().setLastRunFolder(session_.store().filePath().parent_path() / "replays");
  session_.setCustomLevel({});
  scratch_.reset();
  std::error_code ec;
  fs::remove_all(scratchDir_, ec);
  name_.clear();
}

}  // namespace vorn
