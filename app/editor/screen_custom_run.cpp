/*
 * Plays one custom level on a throwaway copy of the save, then puts the session back. begin copies
 * the real store into a scratch one, makes that the current prefs and loads the gameplay scene;
 * end reads the result from the scratch store, restores the real prefs and records the time. A
 * single static RunState links the calls, and a run counts as under way while its scratch pointer
 * is set.
 */
#include "app/editor/screen_custom_run.h"

#include <memory>

#include "app/editor/editor_session.h"
#include "app/editor/screen_link.h"
#include "app/game_session.h"
#include "content/editor/custom_levels.h"
#include "core/best_time.h"
#include "core/medals.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/store/pref_store.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "garage/garage_vorn_kx.h"
#include "menus/levels_vorn_kx.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

constexpr int kSlot = GameSession::kCustomLevelSlot;

struct RunState {
  GameSession* session = nullptr;
  std::unique_ptr<PrefStore> scratch;
  fs::path scratchDir;
  std::string name;
};

RunState& state() {
  static RunState s;
  return s;
}

fs::path realFolder(GameSession& g) {
  return g.store().filePath().parent_path();
}

}  // namespace

bool CustomRun::begin(const std::string& name, const fs::path& levelFile, int vehicle,
                      const std::string& backScene, std::string* error) {
  RunState& s = state();
  GameSession* g = linkedSession();
  if (!g) {
    *error = "no game session is running";
    return false;
  }
  // An earlier run is ended in full, its time recorded, but its line for the player is dropped.
  if (s.scratch) end();
  std::error_code ec;
  s.scratchDir = realFolder(*g) / "custom-run";
  fs::remove_all(s.scratchDir, ec);
  try {
    // If open throws, scratch stays null and the prefs have not been switched, so active() is
    // false.
    s.scratch = PrefStore::open(s.scratchDir);
  } catch (const std::runtime_error& e) {
    *error = std::string("cannot make the test drive's save: ") + e.what();
    return false;
  }
  // What the garage owns and the settings come along; what the run earns stays behind.
  for (const std::string& key : g->store().keys()) {
    std::optional<PrefValue> v = g->store().storedValue(key);
    if (!v) continue;
    if (const int* n = std::get_if<int>(&*v))
      s.scratch->setInt(key, *n);
    else
      s.scratch->setString(key, std::get<std::string>(*v));
  }
  // The slot's records start empty: its best time and medal are the custom level's.
  s.scratch->setInt(compositeKey(keys::BestTimeBase, kSlot), 0);
  // Both zeroes must follow the copy loop, which can bring in values under these keys; end() takes
  // a time above 0 as this run's.
  s.scratch->setInt(compositeKey(keys::MedalBase, kSlot), 0);
  s.session = g;
  s.name = name;
  setPrefs(s.scratch.get());
  g->drive().setLastRunFolder(s.scratchDir / "replays");
  g->setCustomLevel(levelFile);
  Levels_Vorn_Kx::LevelNo = kSlot;
  Garage_Vorn_Kx::_index = vehicle;
  GamePlay_Vorn_Kx::HomeScene = backScene;
  g->runtime().loadScene("GamePlayVorn1");
  return true;
}

bool CustomRun::active() {
  return state().scratch != nullptr;
}

std::string CustomRun::end() {
  RunState& s = state();
  if (!s.scratch || !s.session) return "";
  GameSession& g = *s.session;
  const int ms = bestTimeMs(*s.scratch, kSlot);
  const int medal = static_cast<int>(bestMedal(*s.scratch, kSlot));
  // The prefs hold a raw pointer to the scratch store, so they are moved off it before the reset
  // below destroys it.
  setPrefs(&g.store());
  g.drive().setLastRunFolder(realFolder(g) / "replays");
  g.setCustomLevel({});
  s.scratch.reset();
  std::error_code ec;
  fs::remove_all(s.scratchDir, ec);
  GamePlay_Vorn_Kx::HomeScene = "MainMenuVorn1";
  Levels_Vorn_Kx::LevelNo = 0;
  std::string said;
  // A time of 0 means no finish, so nothing is recorded.
  if (ms > 0) {
    std::string error;
    if (g.editor().custom().recordRun(s.name, ms, medal, &error))
      said = "A new best time on " + s.name + ": " + formatRunTime(ms);
    else if (!error.empty())
      said = "The run's time was not kept: " + error;
  }
  s.session = nullptr;
  return said;
}

// Unlike end, this records no time or medal. The session's store must still exist, as the prefs go
// back to it.
void CustomRun::abandon() {
  RunState& s = state();
  if (!s.scratch) return;
  if (s.session) setPrefs(&s.session->store());
  s.scratch.reset();
  std::error_code ec;
  fs::remove_all(s.scratchDir, ec);
  s.session = nullptr;
  GamePlay_Vorn_Kx::HomeScene = "MainMenuVorn1";
}

}  // namespace vorn
