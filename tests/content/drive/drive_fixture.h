// Level runs in this process on the real gameplay scene: a session on a fresh save directory,
// the run set up as the command line sets it up, and played headless to its end.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/game_session.h"
#include "app/level_run.h"
#include "garage/garage_vorn_kx.h"
#include "menus/levels_vorn_kx.h"
#include "support/temp_dir.h"

namespace vorn::testing {

// Starts the gameplay scene on `level` with `vehicle` (both 0-based), as the level select and the
// garage leave them; a failure carries the scene loader's message.
inline ::testing::AssertionResult startLevel(GameSession& s, int level = 0, int vehicle = 0) {
  Levels_Vorn_Kx::LevelNo = level;
  Garage_Vorn_Kx::_index = vehicle;
  if (s.start("GamePlayVorn1")) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "GamePlayVorn1 did not load: " << s.fatalError();
}

struct DrivenRun {
  RunResult result;
  RunRecord record;
};

// `level` and `vehicle` 1-based; a replay brings its own. `saves` are written to the fresh save
// first, as an earlier visit would have left them.
inline std::optional<DrivenRun> driveLevel(
    int level, int vehicle, const RunRecord* replay = nullptr,
    const std::vector<std::pair<std::string, int>>& saves = {}) {
  TempDir data;
  SessionOptions so;
  so.dataDir = data.path();
  so.headless = true;
  if (replay) so.ads.seed = replay->seed;
  GameSession session(so);
  for (const auto& [key, value] : saves) session.store().setInt(key, value);
  Options o;
  o.headless = true;
  o.autopilot = !replay;
  o.level = replay ? 0 : level;
  o.vehicle = replay ? 0 : vehicle;
  std::string scene = prepareLevelRun(session, o, replay);
  if (!session.start(scene)) {
    ADD_FAILURE() << "the scene " << scene << " did not load: " << session.fatalError();
    return std::nullopt;
  }
  std::optional<RunResult> result = playLevelRun(session);
  if (!result || !session.drive().currentRecord()) {
    ADD_FAILURE() << "no level run started";
    return std::nullopt;
  }
  return DrivenRun{*result, *session.drive().currentRecord()};
}

}  // namespace vorn::testing
