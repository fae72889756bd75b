#include "menus/splash_script.h"

#include "engine/scene/runtime.h"

namespace vorn {

void SplashScript::start() {
  startSequence(NextTime());
}

TimedSequence SplashScript::NextTime() {
  // Scaled seconds: a time scale left at 0 by an earlier scene would hold the splash, but the
  // splash is only ever the first scene of a run.
  co_await wait(4.0);
  Runtime::current()->loadScene("MainMenuVorn1");
}

}  // namespace vorn
