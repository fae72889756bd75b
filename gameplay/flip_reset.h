// Getting a stranded vehicle going again. A vehicle that rests on its roof or side for
// `flipSeconds`, or gets nowhere for `stuckSeconds` (under throttle, or hung up leaning, whatever
// the pedals do), or leaves the level's playable ground, is offered the Reset button (and the R
// key), which puts it upright at the last route point it passed that stands on level ground with
// room ahead (see reset_point.h), facing along the route. A reset pays nothing, never places the
// vehicle in the finish and leaves the pickups as they are.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "gameplay/run_context.h"

namespace vorn {

class GamePlay_Vorn_Kx;
class StartCountdown;

// What one frame says about a stranded vehicle (the rule, apart from the scene, for tests).
struct StrandSample {
  float upY = 1;         // the roof's share of straight up
  float speed = 0;       // m/s along its heading, either way
  float moved = 0;       // metres of headway (seen from above) since the stuck time began
  bool pushing = false;  // under throttle, the start not holding it
  bool held = false;     // the start holds it: nothing counts as stuck
};

// The timers of the rule: `step` adds a frame and says whether the reset is due.
class StrandWatch {
 public:
  bool step(const StrandSample& s, double dt, float flipSeconds, float stuckSeconds);
  // True when `moved` no longer counts from the old place: the caller restarts it there.
  bool restarted() const { return restarted_; }
  void clear() {
    flipped_ = stuck_ = 0;
    sinceHungUp_ = 1e9;
  }

 private:
  double flipped_ = 0, stuck_ = 0, sinceHungUp_ = 1e9;
  bool restarted_ = true;
};

class FlipReset : public Component {
 public:
  GamePlay_Vorn_Kx* game = nullptr;
  StartCountdown* countdown = nullptr;  // no stuck time is counted while the start holds
  SceneObject* ResetButton = nullptr;
  float flipSeconds = 2;
  float stuckSeconds = 5;
  float lift = 1.0f;              // metres above the route point, as the start poses stand
  float finishClearance = 10.0f;  // metres kept from the finish when choosing the point

  void start() override;
  void update() override;
  // The Reset button (and R): does nothing unless the reset is offered.
  void Reset();
  // The same placement without asking whether it is offered: a replay repeats a recorded press
  // at the step it was pressed on.
  void putBack();
  // Resets done in this run, by any hand; a recorder compares it with the count it saw last.
  int resets() const { return resets_; }

  bool offered() const { return offered_; }

 private:
  void offer(bool on);
  RunContext run_;
  SceneObject* finish_ = nullptr;
  StrandWatch watch_;
  int resets_ = 0;
  Vec3 stuckFrom_;              // where it stood when the stuck time began
  Vec3 stuckHeading_{0, 0, 1};  // the way it faced then, seen from above
  bool offered_ = false;
};

}  // namespace vorn
