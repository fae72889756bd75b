// How one autopilot run of a custom level ended, as its proof keeps it: finished (and the run
// timer), or stuck, flipped or fell and where (how far along the route, and the world point), and
// which coins and boxes it took. A proving child process prints it as one line of JSON.
#pragma once

#include <optional>
#include <string>

#include "content/drive/drive_control.h"
#include "content/editor/proof.h"

namespace vorn {

class GameSession;

// Read from the gameplay scene as the run left it.
VehicleRun proofRun(GameSession& session, const RunResult& result);
std::string proofLine(GameSession& session, const RunResult& result);

}  // namespace vorn
