#include "gameplay/flip_reset.h"

#include <cmath>
#include <cstddef>

#include "engine/physics/box_trigger.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/vehicle.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "gameplay/level_route.h"
#include "gameplay/reset_point.h"
#include "gameplay/route_progress.h"
#include "gameplay/start_countdown.h"

namespace vorn {
namespace {

// Up within 60 degrees of the world's up counts as on its wheels.
constexpr float kUprightCos = 0.5f;
// Slower than this (m/s) the vehicle is resting, or not getting anywhere.
constexpr float kRestSpeed = 1.0f;
// Stuck: without getting this far (metres, seen from above) from where it stood.
constexpr float kStuckReach = 1.0f;
// Leaning more than 20 degrees: hung up on a rock or a bank rather than parked.
constexpr float kTiltedCos = 0.94f;
// Seconds a rocking vehicle may come upright and still count as hung up.
constexpr double kHungUpGrace = 0.5;

}  // namespace

bool StrandWatch::step(const StrandSample& s, double dt, float flipSeconds, float stuckSeconds) {
  const bool onSide = s.upY < kUprightCos && s.speed < kRestSpeed;
  flipped_ = onSide ? flipped_ + dt : 0;
  // A vehicle pushing a wall, or rocking on a rock with a wheel in the air, shakes: what counts
  // is that it gets nowhere (or slides back), not its speed. Standing level on its wheels it is
  // only stuck while the player asks it to go; leaning, hung up on a rock, a bank or in a ditch,
  // it is stuck whatever the pedals do, so letting go or tapping the brake does not start the
  // wait again.
  const bool hungUp = s.upY < kTiltedCos && !s.held;
  // Rocking, it straightens now and then: hung up is what it was a moment ago, too.
  sinceHungUp_ = hungUp ? 0 : sinceHungUp_ + dt;
  const bool trying = s.pushing || sinceHungUp_ < kHungUpGrace;
  restarted_ = !trying || s.moved > kStuckReach;
  stuck_ = restarted_ ? 0 : stuck_ + dt;
  return flipped_ >= flipSeconds || stuck_ >= stuckSeconds;
}

void FlipReset::start() {
  run_ = currentRun(game);
  const auto finishes = taggedBelow(run_.level, "Finish");
  finish_ = finishes.empty() ? nullptr : finishes.front();
  offer(false);
}

void FlipReset::offer(bool on) {
  offered_ = on;
  if (ResetButton) ResetButton->setActive(on);
}

void FlipReset::update() {
  Runtime* rt = Runtime::current();
  if (!rt || !run_.vehicle || !run_.drive) return;
  const double dt = rt->clock().deltaTime();
  const BoxTrigger* volume = finish_ ? finish_->getComponent<BoxTrigger>() : nullptr;
  if (volume && !volume->enabled()) {
    // Finished: the run is over and nothing is offered any more.
    if (offered_) offer(false);
    return;
  }
  const bool holding = rt->input().drivingHeld() || (countdown && !countdown->released());
  const Vec3 at = run_.vehicle->position();
  StrandSample s;
  s.upY = run_.vehicle->up().y;
  s.speed = std::fabs(run_.drive->forwardSpeed());
  // Headway along the way it faced when the stuck time began: sliding back is no progress.
  s.moved = (at.x - stuckFrom_.x) * stuckHeading_.x + (at.z - stuckFrom_.z) * stuckHeading_.z;
  s.pushing = rt->input().vehicle().throttle > 0.5f && !holding;
  // Held at the start, nothing counts as stuck.
  s.held = holding;
  const bool due = watch_.step(s, dt, flipSeconds, stuckSeconds);
  if (watch_.restarted()) {
    stuckFrom_ = at;
    const Vec3 f = run_.vehicle->forward();
    const float len = std::hypot(f.x, f.z);
    stuckHeading_ = len > 1e-3f ? Vec3{f.x / len, 0, f.z / len} : Vec3{0, 0, 1};
  }
  // At the edge of the land there is no way on: the reset is offered at once.
  const bool astray = run_.route && !run_.route->inBounds(at);
  if (!offered_ && (due || astray)) offer(true);
  if (offered_ && rt->input().letterPressed('r')) Reset();
}

void FlipReset::Reset() {
  if (offered_) putBack();
}

void FlipReset::putBack() {
  if (!run_.vehicle || !run_.drive) return;
  Vec3 at = run_.vehicle->position();
  const Vec3 f = run_.vehicle->forward();
  float yaw = std::atan2(f.x, f.z) / kDegToRad;
  if (run_.route && run_.route->Points.size() >= 2) {
    const auto& pts = run_.route->Points;
    std::size_t i = placeOnRoute(pts, at).passed;
    // Never the last point (it stands in the finish), nor one close to the finish volume: a reset
    // must not finish the run.
    if (i > pts.size() - 2) i = pts.size() - 2;
    while (i > 0 && finish_ && distance(pts[i], finish_->position()) < finishClearance) --i;
    // Not back into the ditch or onto the bank it came to grief on.
    if (const PhysicsWorld* world = PhysicsWorld::of(object().scene())) {
      constexpr float kProbeReach = 60, kProbeRadius = 0.1f;
      const float midY = pts[i].y;
      i = chooseResetPoint(pts, i, [&](float x, float z) -> std::optional<float> {
        const Vec3 top{x, midY + kProbeReach, z}, bottom{x, midY - kProbeReach, z};
        const float f = world->sphereCast(top, bottom, kProbeRadius);
        if (f >= 1) return std::nullopt;
        return top.y - f * 2 * kProbeReach - kProbeRadius;
      });
    }
    at = pts[i];
    yaw = routeYawAt(pts, i);
  }
  run_.drive->teleport(at + Vec3::up() * lift, Quat::axisAngle(Vec3::up(), yaw));
  watch_.clear();
  ++resets_;
  offer(false);
}

}  // namespace vorn
