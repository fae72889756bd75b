// Everything one run of the game owns, in the order it must be built and torn down: the save
// store, the simulated ad SDK, the type registry and the runtime with the game's scene table.
// The app plays a session; tests build one on a temporary data directory.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "content/drive/drive_control.h"
#include "engine/adsdk/ad_sdk.h"
#include "engine/scene/runtime.h"
#include "engine/store/pref_store.h"

namespace vorn {

struct SessionOptions {
  std::filesystem::path assets;   // empty: the built-in asset directory
  std::filesystem::path dataDir;  // empty: the user's data directory
  adsdk::AdSdkSettings ads;
  bool headless = true;
};

class EditorSession;

class GameSession {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  // Throws std::runtime_error when the save store cannot be opened.
  explicit GameSession(const SessionOptions& options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Loads the start scene by name (or by file, for fixtures: "scenes/fixtures/x.json"). False
  // with fatalError() set for a bad scene file; false with an empty error for an unknown name.
  bool start(const std::string& scene);
  // One frame; false once the game has asked to quit or a scene failed to load.
  bool frame(double seconds = kFrame);
  // Frames of 1/60 s for `seconds`.
  void run(double seconds);

  Runtime& runtime() { return *runtime_; }
  PrefStore& store() { return *store_; }
  adsdk::AdSdk& ads() { return *sdk_; }
  // What drives the player's vehicle each step of a level run (player, autopilot, replay).
  DriveControl& drive() { return *drive_; }
  const TypeRegistry& registry() const { return registry_; }
  const std::string& fatalError() const { return runtime_->fatalError(); }

  static std::filesystem::path builtInAssets();

  // A level file (its pictures beside it) that the gameplay scene plays in the place of the level
  // at kCustomLevelSlot from its next load: the editor's custom levels, test drives and proofs.
  // Empty puts the game's own level back.
  static constexpr int kCustomLevelSlot = 0;
  void setCustomLevel(std::filesystem::path levelFile) { customLevel_ = std::move(levelFile); }
  const std::filesystem::path& customLevel() const { return customLevel_; }
  // The level editor's state in this run (EditorSession::current() while the session lasts).
  EditorSession& editor() { return *editor_; }

 private:
  std::unique_ptr<PrefStore> store_;
  std::unique_ptr<adsdk::AdSdk> sdk_;
  TypeRegistry registry_;
  std::unique_ptr<DriveControl> drive_;  // outlives the runtime: its last run ends with the scenes
  std::unique_ptr<Runtime> runtime_;
  std::filesystem::path customLevel_;
  std::unique_ptr<EditorSession> editor_;
};

}  // namespace vorn
