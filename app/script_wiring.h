// What an automation script reaches of a running game session: the player's vehicle (warp),
// the simulated ad SDK (what is on show, banners, close and earn) and the level's driver
// (autopilot, finish). Shared by the game and the tests that run scripts in process.
#pragma once

#include "app/game_session.h"
#include "app/script/script_runner.h"

namespace vorn {

void connectScriptHost(ScriptHost& host, GameSession& session);

}  // namespace vorn
