// The command line's level runs: --autopilot and --replay set up the run (level, vehicle, mode,
// a replay's save and seed), and headless they play it to its end and report it in one line.
#pragma once

#include <optional>
#include <string>

#include "app/command_line.h"
#include "content/drive/drive_control.h"
#include "content/drive/run_record.h"

namespace vorn {

class GameSession;

// Seconds a run of a level may take before it counts as not finished: a slow 4 m/s along its
// route, and half a minute.
double runTimeLimit(float routeLength);

// Reads --replay's file and checks that this build recorded it. Nothing, with `error` set to one
// line, when the file is bad or from another build.
std::optional<RunRecord> loadReplay(const std::string& path, std::string* error);

// Before the first scene: chooses the level and the vehicle (from the flags, the replay or the
// save), sets the drive mode and, for a replay, the save it started from. The scene to start.
std::string prepareLevelRun(GameSession& session, const Options& options, const RunRecord* replay);

// Headless frames until the run ends (as below); the run's result, or nothing when no level run
// started.
std::optional<RunResult> playLevelRun(GameSession& session);

// Headless: frames until the run ends (finished and the level complete, fell, flipped for good,
// out of time, or the replay's steps are spent). Prints the result line; returns the exit status.
int playLevelRunHeadless(GameSession& session, const Options& options);

// One line about a run ("level 3, vehicle 1: finished in 21.34 s ...").
std::string describeRun(const RunResult& r);

}  // namespace vorn
