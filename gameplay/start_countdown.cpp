/*
 * Drives the countdown label and the driving hold on the runtime's input. start() takes the hold
 * and shows 3, update() turns the summed frame time into the number on show and gives up the hold
 * at the third step, and onDestroy() gives it up if that step was never reached. With the store
 * switch on, start() or a later update() releases at once.
 */
#include "gameplay/start_countdown.h"

#include <string>

#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"

namespace vorn {
namespace {

bool countdownOff() {
  return hasPrefs() && prefs().getInt(keys::CountdownOff) == 1;
}

void showText(TextLabel* t, const std::string& s) {
  if (!t) return;
  t->text = s;
  t->object().setActive(!s.empty());
}

}  // namespace

void StartCountdown::hold(bool on) {
  if (Runtime* rt = Runtime::current()) rt->input().setDrivingHeld(on);
}

void StartCountdown::start() {
  if (countdownOff()) {
    release();
    showText(text, "");
    return;
  }
  hold(true);
  showText(text, "3");
}

void StartCountdown::release() {
  released_ = true;
  hold(false);
}

void StartCountdown::update() {
  Runtime* rt = Runtime::current();
  if (!rt) return;
  const double dt = rt->clock().deltaTime();
  if (released_) {
    sinceRelease_ += dt;
    if (text && text->object().activeSelf() && sinceRelease_ >= goSeconds) showText(text, "");
    return;
  }
  if (countdownOff()) {
    release();
    sinceRelease_ = goSeconds;  // nothing to show either
    showText(text, "");
    return;
  }
  elapsed_ += dt;
  // With stepSeconds at 1, an elapsed time of 1.4 truncates to step 1 and shows 2; at 3.0 the hold
  // ends.
  const int step = static_cast<int>(elapsed_ / stepSeconds);
  if (step >= 3) {
    release();
    showText(text, "GO!");
  } else {
    showText(text, std::to_string(3 - step));
  }
}

void StartCountdown::onDestroy() {
  // A restart mid-countdown must not leave the next scene's vehicles without controls.
  if (!released_) hold(false);
}

}  // namespace vorn
