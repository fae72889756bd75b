// What drives the player's vehicle at each fixed step of a level run, and what the run leaves
// behind. Two scene systems of the gameplay scene wrap the physics step: the one before it sets
// the vehicle controls (the player's, the autopilot's or a replay's) to whole units the recording
// keeps exactly, the one after it hashes the vehicle's pose and notes the finish, a fall and the
// coins picked up. At the finish and when the scene is left the run's record is written (to
// --record's file, as the level's last run beside the saves and, the fastest, as its best run).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/drive/run_record.h"
#include "core/medals.h"
#include "engine/scene/scene_system.h"

namespace vorn {

class PrefStore;
class Runtime;

struct RunResult {
  int level = 0, vehicle = 0;  // 0-based
  int steps = 0;               // fixed steps taken
  int finishStep = -1;         // steps taken when the finish was reached; -1 not reached
  int failStep = -1;           // steps taken when the fail panel showed (the fall zone)
  bool upright = true;         // the vehicle on its wheels after the last step
  int pickups = 0;             // coins and coin boxes taken (before the finish)
  int pickupsPlaced = 0;       // coins and coin boxes the level holds
  int recoveries = 0;          // the autopilot backed out after getting stuck
  bool flipped = false;        // the autopilot let go: the vehicle is on its side or roof
  int resets = 0;              // the autopilot pressed Reset after a flip
  float routeLength = 0;       // metres
  int mismatchStep = -1;       // a replay: the first step whose pose differs from the record
  int runMs = 0;               // the run timer at the finish, as the complete panel shows it
  int medal = 0;               // the medal the finish earned (core/medals.h), 0 none
  MedalTimes medalTimes;       // the level's, as its file sets them

  bool finished() const { return finishStep >= 0; }
  double finishSeconds() const;
};

class DriveControl {
 public:
  enum class Mode { Player, Autopilot, Replay };

  DriveControl(Runtime& runtime, PrefStore& store);
  ~DriveControl();
  DriveControl(const DriveControl&) = delete;
  DriveControl& operator=(const DriveControl&) = delete;

  // Register around the physics factory: the first before it, the second after it.
  SceneSystemFactory beforePhysics();
  SceneSystemFactory afterPhysics();

  // From the next step on. Leaving the autopilot or a replay lets go of every control.
  void setMode(Mode mode);
  Mode mode() const { return mode_; }
  // The record a replay feeds; its steps run out into no controls.
  void setReplay(RunRecord record);
  const RunRecord* replay() const { return replay_ ? &*replay_ : nullptr; }

  // Where each run's record goes when the run ends (empty: nowhere).
  void setRecordFile(std::string path) { recordFile_ = std::move(path); }
  // The folder that keeps the last run of each level (empty: none kept).
  void setLastRunFolder(std::filesystem::path dir) { lastRunFolder_ = std::move(dir); }
  // The autopilot of the runs after this one holds the throttle open (it measures pace).
  void setFullThrottle(bool on) { fullThrottle_ = on; }
  // Shows the level's best run as a ghost beside the player (window runs; needs the folder).
  void setGhost(bool on) { ghost_ = on; }
  // The ad network's seed, written into each record.
  void setSeed(uint32_t seed) { seed_ = seed; }
  // Told of a record that could not be written (the app reports it at exit).
  void onWriteError(std::function<void(const std::string&)> fn) { onWriteError_ = std::move(fn); }

  // The run of the loaded gameplay scene so far; null outside one.
  const RunResult* current() const;
  const RunRecord* currentRecord() const;

  struct Run;

 private:
  friend class DriveStepBefore;
  friend class DriveStepAfter;
  void endRun(Run& run);
  void keepRecord(Run& run);
  void summonGhost(Run& run);

  Runtime& runtime_;
  PrefStore& store_;
  Mode mode_ = Mode::Player;
  std::optional<RunRecord> replay_;
  std::string recordFile_;
  std::filesystem::path lastRunFolder_;
  uint32_t seed_ = 0;
  bool ghost_ = false;
  bool fullThrottle_ = false;
  std::function<void(const std::string&)> onWriteError_;
  Run* run_ = nullptr;  // owned by the gameplay scene's before-step system
};

// "level-3.replay" for level index 2: the file the last run of a level is kept in.
std::string lastRunFileName(int level);

}  // namespace vorn
