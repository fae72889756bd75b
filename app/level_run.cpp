/*
 * Turns command line options or a recorded replay into a level run, steps it to its end and words
 * the outcome. prepareLevelRun has to come before the scene it names is started: it puts the level
 * and vehicle into static fields and the mode into the session's DriveControl. playLevelRun then
 * steps the session frame by frame and copies DriveControl's current result until an end condition
 * holds. playLevelRunHeadless turns the last copy into printed lines and an exit status. Levels
 * and vehicles count from 0 inside and from 1 in what the user gives and reads.
 */
#include "app/level_run.h"

#include <cctype>
#include <cstdio>

#include "app/editor/proof_line.h"
#include "app/game_session.h"
#include "content/drive/build_id.h"
#include "content/drive/drive_control.h"
#include "content/drive/replay_file.h"
#include "core/game_table.h"
#include "core/medals.h"
#include "core/save_keys.h"
#include "engine/time/clock.h"
#include "garage/garage_vorn_kx.h"
#include "menus/levels_vorn_kx.h"

namespace vorn {
namespace {

// After the finish a run goes on until the level completes (the game freezes on its panel and
// writes the level's progress), or this long at most.
constexpr double kRollOutSeconds = 10.0;
constexpr double kFlippedSeconds = 5.0;  // lying still on its side or roof this long: given up
constexpr int kStalledFrames = 600;      // no step in ten seconds of frames: the level froze

std::string seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", s);
  return buf;
}

}  // namespace

// A 400 m route gives 30 + 100 = 130 s, and a route of length zero still gets the 30 s.
double runTimeLimit(float routeLength) {
  return 30.0 + routeLength / 4.0;
}

// The level and vehicle are checked here because prepareLevelRun stores them as they come. Both
// are widened to 64 bits before the + 1 of the message, since a damaged file may hold a number so
// large that adding 1 would overflow. The caller has to pass a real string in error.
std::optional<RunRecord> loadReplay(const std::string& path, std::string* error) {
  std::optional<RunRecord> run = readReplay(path, error);
  if (!run) return run;
  if (run->version != gameVersion() || run->build != buildId()) {
    *error = "the replay " + path + " was recorded by another build (version " + run->version +
             ", build " + run->build + "); this is version " + gameVersion() + ", build " +
             buildId() + ", and a replay repeats exactly only in the build that recorded it";
    return std::nullopt;
  }
  // Shown 1-based, as the command line and the result line count them.
  if (run->level < 0 || run->level >= game::kLevelCount || run->vehicle < 0 ||
      run->vehicle >= game::kVehicleCount) {
    *error = "the replay " + path + " is damaged: it names level " +
             std::to_string(int64_t{run->level} + 1) + " of " + std::to_string(game::kLevelCount) +
             " and vehicle " + std::to_string(int64_t{run->vehicle} + 1) + " of " +
             std::to_string(game::kVehicleCount);
    return std::nullopt;
  }
  return run;
}

// A replay wins over the autopilot option. With neither, the scene from the options is returned as
// it is and the drive mode is left alone.
std::string prepareLevelRun(GameSession& session, const Options& o, const RunRecord* replay) {
  DriveControl& drive = session.drive();
  if (!o.record.empty()) drive.setRecordFile(o.record);
  if (replay) {
    PrefStore& store = session.store();
    // These go into the store before the scene starts, so the run meets the saved values it was
    // recorded with. Keys the record does not name keep what they hold.
    for (const auto& [key, value] : replay->prefs) {
      if (const int* n = std::get_if<int>(&value))
        store.setInt(key, *n);
      else
        store.setString(key, std::get<std::string>(value));
    }
    Levels_Vorn_Kx::LevelNo = replay->level;
    Garage_Vorn_Kx::_index = replay->vehicle;
    drive.setReplay(*replay);
    drive.setMode(DriveControl::Mode::Replay);
    return "GamePlayVorn1";
  }
  if (!o.autopilot) return o.scene;
  // An option of 3 is index 2, and 0 gives -1, which leaves the choice to the save below. A custom
  // level's name takes precedence over the number.
  int level = o.customLevel.empty() ? o.level - 1 : GameSession::kCustomLevelSlot;
  if (level < 0) {
    // The first level the save has not completed; the last when all are.
    level = game::kLevelCount - 1;
    // Any stored value but 1 counts as not completed: with 1 stored for indexes 0 to 2 and not for
    // 3, the search stops at 3.
    for (int k = 0; k < game::kLevelCount; ++k)
      if (session.store().getInt(compositeKey(keys::LevelBase, k)) != 1) {
        level = k;
        break;
      }
  }
  Levels_Vorn_Kx::LevelNo = level;
  Garage_Vorn_Kx::_index = o.vehicle > 0 ? o.vehicle - 1 : 0;
  drive.setMode(DriveControl::Mode::Autopilot);
  drive.setFullThrottle(o.fullThrottle);
  return o.scene.empty() ? "GamePlayVorn1" : o.scene;
}

// The first outcome that matches is the one told, so a finish hides a later fall, and a fall hides
// a vehicle left on its roof.
std::string describeRun(const RunResult& r) {
  std::string s =
      "level " + std::to_string(r.level + 1) + ", vehicle " + std::to_string(r.vehicle + 1) + ": ";
  if (r.finished())
    s += "finished in " + seconds(r.finishSeconds()) + " (step " + std::to_string(r.finishStep) +
         ")";
  else if (r.failStep >= 0)
    s += "fell into the fall zone at " + seconds(r.failStep * Clock::kFixedStep);
  else if (r.flipped || !r.upright)
    s += "ended on its side or roof after " + seconds(r.steps * Clock::kFixedStep);
  else
    s += "did not reach the finish in " + seconds(r.steps * Clock::kFixedStep);
  s += ", " + std::to_string(r.pickups) + " of " + std::to_string(r.pickupsPlaced) + " pickups";
  if (r.medal > 0) {
    std::string medal = medalName(static_cast<Medal>(r.medal));
    // tolower is undefined for negative values other than EOF, so the char goes through unsigned
    // char first.
    for (char& c : medal) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    s += ", run timer " + seconds(r.runMs / 1000.0) + ": " + medal + " medal";
  }
  if (r.recoveries > 0)
    s += ", backed out " + std::to_string(r.recoveries) + (r.recoveries == 1 ? " time" : " times");
  if (r.resets > 0)
    s += ", reset " + std::to_string(r.resets) + (r.resets == 1 ? " time" : " times");
  return s;
}

std::optional<RunResult> playLevelRun(GameSession& session) {
  DriveControl& drive = session.drive();
  const bool replay = drive.mode() == DriveControl::Mode::Replay;
  const size_t replaySteps = replay && drive.replay() ? drive.replay()->steps.size() : 0;
  // No step count equals -1, so the first frame is not taken for a stalled one.
  int lastSteps = -1, stalled = 0, flippedSteps = 0;
  std::optional<RunResult> last;
  while (session.frame(GameSession::kFrame)) {
    const RunResult* r = drive.current();
    if (!r) break;  // the gameplay scene was left
    // Copied, so there is still a result to return when a later frame has no run or the session
    // stops.
    last = *r;
    stalled = r->steps == lastSteps ? stalled + 1 : 0;
    // Counts the frames that brought new steps and found the vehicle flipped. A frame without a
    // step leaves the count alone; one with new steps and the vehicle not flipped clears it.
    if (r->steps != lastSteps) flippedSteps = r->flipped ? flippedSteps + 1 : 0;
    lastSteps = r->steps;
    if (stalled >= kStalledFrames) break;
    if (replay) {
      // A replay goes on to its last recorded step. The finish, fall and time tests below are
      // skipped for it, as they could end it before the whole recording is played.
      if (static_cast<size_t>(r->steps) >= replaySteps) break;
      continue;
    }
    double t = r->steps * Clock::kFixedStep;
    // Time scale 0 is the frozen finish panel. Without it, a finish at 21 s is followed until 31 s
    // at most.
    if (r->finished() &&
        (session.runtime().clock().timeScale() == 0 || t - r->finishSeconds() >= kRollOutSeconds))
      break;
    if (r->failStep >= 0 || flippedSteps * Clock::kFixedStep >= kFlippedSeconds) break;
    if (t > runTimeLimit(r->routeLength)) break;
  }
  return last;
}

int playLevelRunHeadless(GameSession& session, const Options&) {
  DriveControl& drive = session.drive();
  const bool replay = drive.mode() == DriveControl::Mode::Replay;
  std::optional<RunResult> result = playLevelRun(session);
  if (!result) {
    std::fprintf(stderr, "vorn-offroad: no level run started (is the start scene a level?)\n");
    return 2;
  }
  const RunResult& last = *result;
  if (replay) {
    // prepareLevelRun sets the record together with the replay mode, so this mode implies there is
    // one.
    const RunRecord& rec = *drive.replay();
    // The step counts must agree too: a run cut short has no differing pose in the part it played.
    bool samePoses = last.mismatchStep < 0 && static_cast<size_t>(last.steps) == rec.steps.size();
    bool sameFinish = last.finishStep == rec.finishStep;
    std::printf("replay: %s\n", describeRun(last).c_str());
    if (samePoses && sameFinish) {
      std::printf("replay: repeated exactly: %d steps, every pose as recorded\n", last.steps);
      return 0;
    }
    // A differing pose is named ahead of a differing finish, which may simply follow from it.
    if (last.mismatchStep >= 0)
      std::printf("replay: differs from the recording: the vehicle's pose after step %d\n",
                  last.mismatchStep);
    else if (!sameFinish)
      std::printf("replay: differs from the recording: the finish at step %d, recorded at %d\n",
                  last.finishStep, rec.finishStep);
    else
      std::printf("replay: the run stopped after %d of %zu recorded steps\n", last.steps,
                  rec.steps.size());
    return 1;
  }
  std::printf("autopilot: %s\n", describeRun(last).c_str());
  // A custom level's run is one vehicle's part of its proof (app/editor/proof_runner.h).
  if (!session.customLevel().empty()) std::printf("proof: %s\n", proofLine(session, last).c_str());
  // A run that finished and then fell or tipped over exits with 1, though its line says finished.
  return last.finished() && last.failStep < 0 && last.upright ? 0 : 1;
}

}  // namespace vorn
