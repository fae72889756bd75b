// The game session the editor's screens work in (its save, its drive control and the editor's
// state), for components, which are not handed it: set by the session for as long as it lives.
#pragma once

namespace vorn {

class GameSession;

void linkScreens(GameSession* session);
GameSession* linkedSession();  // null outside a session

}  // namespace vorn
