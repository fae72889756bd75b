// Getting a stranded vehicle going again. A vehicle that rests on its roof or side for
// `flipSeconds`, or stays stuck under throttle for `stuckSeconds`, is offered the Reset button
// (and the R key), which puts it upright at the last route point it passed, facing along the
// route. A reset pays nothing, never places the vehicle in the finish and leaves the pickups as
// they are.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "gameplay/run_context.h"

namespace vorn {

class GamePlay_Vorn_Kx;
class StartCountdown;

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

  bool offered() const { return offered_; }

 private:
  void offer(bool on);
  RunContext run_;
  SceneObject* finish_ = nullptr;
  double flipped_ = 0, stuck_ = 0;
  Vec3 stuckFrom_;  // where it stood when the stuck time began
  bool offered_ = false;
};

}  // namespace vorn
