/*
 * Keeps one unowned session pointer, which each linking call overwrites, null included.
 */
#include "app/editor/screen_link.h"

namespace vorn {
namespace {
GameSession* linked = nullptr;
}  // namespace

void linkScreens(GameSession* session) {
  linked = session;
}

GameSession* linkedSession() {
  return linked;
}

}  // namespace vorn
