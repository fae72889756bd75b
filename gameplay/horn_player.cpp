/*
 * Turns changes in the input's running press count into honks, looking up the saved horn choice
 * afresh at each one.
 */
#include "gameplay/horn_player.h"

#include <string>

#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/base/log.h"
#include "engine/scene/runtime.h"

namespace vorn {

void HornPlayer::start() {
  // Presses made before this scene started are not this scene's.
  pressesSeen_ = Runtime::current()->input().hornPresses();
}

void HornPlayer::update() {
  const int presses = Runtime::current()->input().hornPresses();
  if (presses == pressesSeen_) return;
  // Stored before honking, so a press made while paused is used up and does not sound on resume.
  // Several presses between two updates give one honk.
  pressesSeen_ = presses;
  Honk();
}

void HornPlayer::Honk() {
  if (!source || clips.empty() || Runtime::current()->clock().timeScale() == 0) return;
  const int n = prefs().getInt(keys::BuyHorn);
  if (n < 0 || static_cast<size_t>(n) >= clips.size()) {
    Log::warning("HornPlayer: stored BuyHorn " + std::to_string(n) + " is outside the " +
                 std::to_string(clips.size()) + " horns; the first one sounds");
    source->clip = clips.front();
  } else {
    source->clip = clips[static_cast<size_t>(n)];
  }
  source->play();
}

}  // namespace vorn
