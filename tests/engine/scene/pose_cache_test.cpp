// The cached world poses and activity of scene objects against the same values worked out from
// the local ones, through a long run of random edits and partial reads, so that a stale mark
// missed by any edit (or a reparenting) shows up as a wrong read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "runtime_fixture.h"

namespace vorn::testing {
namespace {

struct Expected {
  Vec3 position, scale;
  Quat rotation;
  bool active, alive;
};

// From the local values alone, walking up to the root on every call.
Expected expectedOf(const SceneObject& o) {
  if (!o.parent())
    return {o.localPosition(), o.localScale(), o.localRotation(), o.activeSelf(), !o.destroyed()};
  Expected p = expectedOf(*o.parent());
  Vec3 l = o.localPosition();
  Vec3 scaled{l.x * p.scale.x, l.y * p.scale.y, l.z * p.scale.z};
  Vec3 s = o.localScale();
  return {p.position + p.rotation * scaled,
          {s.x * p.scale.x, s.y * p.scale.y, s.z * p.scale.z},
          (p.rotation * o.localRotation()).normalized(),
          p.active && o.activeSelf(),
          p.alive && !o.destroyed()};
}

// Component-wise, either sign (q and -q are the same turn); acos-based angles are too coarse
// near zero to tell a stale pose from rounding.
float quatDistance(Quat a, Quat b) {
  float same =
      std::fabs(a.w - b.w) + std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
  float flipped =
      std::fabs(a.w + b.w) + std::fabs(a.x + b.x) + std::fabs(a.y + b.y) + std::fabs(a.z + b.z);
  return std::min(same, flipped);
}

class PoseCacheTest : public RuntimeTest {};

TEST_F(PoseCacheTest, ReadsMatchTheLocalValuesThroughRandomEditsAndReparenting) {
  Scene& s = emptyScene();
  std::vector<SceneObject*> all;
  for (int r = 0; r < 3; ++r) {
    SceneObject* root = addObject(s, "Root" + std::to_string(r));
    all.push_back(root);
    for (int d = 0; d < 4; ++d) {
      SceneObject* parent = all[all.size() - 1 - static_cast<size_t>(d % 2)];
      all.push_back(addChild(*parent, "Node"));
    }
  }
  std::mt19937 rng(7);
  auto pick = [&] { return all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(rng)]; };
  auto num = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto vec = [&] { return Vec3{num(-3, 3), num(-3, 3), num(-3, 3)}; };
  auto quat = [&] { return Quat::axisAngle(normalize(vec() + Vec3{0, 0.1f, 0}), num(-180, 180)); };

  for (int step = 0; step < 2000; ++step) {
    SceneObject* o = pick();
    switch (std::uniform_int_distribution<int>(0, 10)(rng)) {
      case 0:
        o->setLocalPosition(vec());
        break;
      case 1:
        o->setLocalRotation(quat());
        break;
      case 2:
        o->setLocalScale({num(0.5f, 2), num(0.5f, 2), num(0.5f, 2)});
        break;
      case 3:
        o->rotate(normalize(vec() + Vec3{0.1f, 0, 0}), num(-90, 90), Space::Self);
        break;
      case 4:
        o->rotate(Vec3::up(), num(-90, 90), Space::World);
        break;
      case 5:
        o->setPosition(vec());
        break;
      case 6:
        o->setRotation(quat());
        break;
      case 7:
        o->setWorldPoseSilently(vec(), quat());
        break;
      case 8:
        o->setActive(!o->activeSelf());
        break;
      case 9:  // a new child under any object
        all.push_back(addChild(*o, "Added"));
        all.back()->setLocalPosition(vec());
        break;
      case 10:  // a root moves under an object of another tree
        if (!o->parent() && s.roots().size() > 1) {
          SceneObject* host = pick();
          SceneObject* top = host;
          while (top->parent()) top = top->parent();
          if (top != o) host->addChild(s.detachRoot(o));
        }
        break;
    }
    // Read a few objects between edits, so that caches are partly fresh when the next edit comes.
    for (int r = 0; r < 3; ++r) {
      SceneObject* q = pick();
      Expected e = expectedOf(*q);
      // Relative: deep chains of scales reach large values, and the products associate
      // differently.
      ASSERT_LT(distance(q->position(), e.position), 1e-4f * (1 + length(e.position)))
          << "step " << step;
      ASSERT_LT(distance(q->worldScale(), e.scale), 1e-4f * (1 + length(e.scale)))
          << "step " << step;
      ASSERT_LT(quatDistance(q->rotation(), e.rotation), 1e-4f) << "step " << step;
      ASSERT_EQ(q->activeInHierarchy(), e.active) << "step " << step;
    }
  }
  // Marked destroyed: the subtree is no longer alive, though still active.
  SceneObject* doomed = all[1];
  doomed->destroy();
  for (SceneObject* o : all) EXPECT_EQ(o->aliveInHierarchy(), expectedOf(*o).alive);
}

}  // namespace
}  // namespace vorn::testing
