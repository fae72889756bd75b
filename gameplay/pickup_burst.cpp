#include "gameplay/pickup_burst.h"

#include <cmath>
#include <cstddef>

#include "engine/scene/components/renderer.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "gameplay/run_context.h"

namespace vorn {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kPopRise = 3.0f;  // metres a taken coin rises as it fades

std::vector<SceneObject*> activeOf(std::vector<SceneObject*> list) {
  std::vector<SceneObject*> out;
  for (SceneObject* o : list)
    if (o->activeSelf()) out.push_back(o);
  return out;
}

}  // namespace

void PickupBurst::start() {
  const RunContext run = currentRun(game);
  for (SceneObject* o : activeOf(taggedBelow(run.level, "coin"))) coins_.push_back({o, true});
  for (SceneObject* o : activeOf(taggedBelow(run.level, "coinbox"))) boxes_.push_back({o, true});
  if (CoinPop) {
    popScale_ = CoinPop->localScale();
    CoinPop->setActive(false);
    if (auto* r = CoinPop->getComponent<Renderer>())
      if (Material* m = r->ownMaterial(0)) popColor_ = m->color;
  }
  for (SceneObject* p : BoxPieces)
    if (p) p->setActive(false);
}

void PickupBurst::update() {
  Runtime* rt = Runtime::current();
  if (!rt) return;
  for (Watched& w : coins_) {
    const bool now = w.object->activeSelf();
    if (w.wasActive && !now) {
      popFrom_ = w.object->position();
      popTurn_ = w.object->rotation();
      popAge_ = 0;
    }
    w.wasActive = now;
  }
  for (Watched& w : boxes_) {
    const bool now = w.object->activeSelf();
    if (w.wasActive && !now) {
      burstFrom_ = w.object->position();
      burstAge_ = 0;
    }
    w.wasActive = now;
  }
  animate(rt->clock().deltaTime());
}

float PickupBurst::popAlpha() const {
  if (!popping()) return 0;
  const float t = static_cast<float>(popAge_ / popSeconds);
  // Stays nearly whole for the first moment, so the eye sees it was taken, then goes quickly.
  return 1 - t * t;
}

void PickupBurst::animate(double dt) {
  if (CoinPop) {
    const bool on = popAge_ < popSeconds;
    CoinPop->setActive(on);
    if (on) {
      const float t = static_cast<float>(popAge_ / popSeconds);
      // Swells a little as it rises and spins, and fades out on the way.
      CoinPop->setLocalScale(popScale_ * (1 + 0.5f * t));
      if (auto* r = CoinPop->getComponent<Renderer>())
        if (Material* m = r->ownMaterial(0)) {
          m->color = popColor_;
          m->color.a = popColor_.a * popAlpha();
        }
      // Quick at first, so that it clears the vehicle that took it while it can still be seen.
      CoinPop->setPosition(popFrom_ + Vec3::up() * (kPopRise * (1 - (1 - t) * (1 - t))));
      CoinPop->setRotation(Quat::axisAngle(Vec3::up(), 720 * t) * popTurn_);
    }
    popAge_ += dt;
  }
  const bool on = burstAge_ < burstSeconds;
  const float t = static_cast<float>(burstAge_);
  for (std::size_t i = 0; i < BoxPieces.size(); ++i) {
    SceneObject* p = BoxPieces[i];
    if (!p) continue;
    p->setActive(on);
    if (!on) continue;
    // Evenly round the box, thrown out and up, falling back under gravity.
    const float a = static_cast<float>(i) * 2 * kPi / static_cast<float>(BoxPieces.size());
    const Vec3 out{std::cos(a) * 4.0f, 5.0f, std::sin(a) * 4.0f};
    p->setPosition(burstFrom_ + out * t + Vec3::up() * (-0.5f * kGravity * t * t));
    p->setRotation(Quat::axisAngle(Vec3{std::sin(a), 1, std::cos(a)}, 540 * t));
  }
  burstAge_ += dt;
}

}  // namespace vorn
