// Component hooks: their order within a frame and across objects, start on first activation,
// destruction at the end of the frame, and the liveness handles that outlive it.
#include <gtest/gtest.h>

#include "runtime_fixture.h"

namespace vorn::testing {
namespace {

using Lines = std::vector<std::string>;

// Builds small scenes, drives them frame by frame and compares the hook lines that Probe
// components wrote to a shared journal with the expected order. Objects are added to an empty
// scene, wake() runs the awake hooks, frames run the rest, and take() hands over the lines and
// clears them, so each check sees only what happened since the last one. Destruction is requested
// with destroy() and carried out at the end of a frame, which is why the tests run a frame before
// they look for its effects.
class LifecycleTest : public RuntimeTest {};

TEST_F(LifecycleTest, HooksRunInFrameOrderAcrossObjects) {
  Scene& s = emptyScene();
  SceneObject* a = addObject(s, "A");
  // Fixed steps are journaled only on request; the other tests leave this off, so their expected
  // lines hold no fixedUpdate.
  a->add<Probe>()->noteFixed = true;
  addChild(*a, "B")->add<Probe>()->noteFixed = true;

  // Frames of exact step lengths keep the fixed-step count readable: 0.02 s is one step.
  struct Step {
    const char* what;
    std::function<void()> act;
    Lines hooks;
  };
  // The rows share one scene and clock, so their order matters. The 0.01 s frame leaves half a
  // step pending, and the 0.03 s frame after it brings the total to 0.04 s, which is two fixed
  // steps before a single update.
  const Step steps[] = {
      {"waking the scene", [&] { wake(); }, {"A.awake", "B.awake"}},
      {"first frame, one fixed step",
       [&] { rt().frame(0.02); },
       {"A.start", "B.start", "A.fixedUpdate", "B.fixedUpdate", "A.update", "B.update",
        "A.lateUpdate", "B.lateUpdate"}},
      {"frame shorter than a step",
       [&] { rt().frame(0.01); },
       {"A.update", "B.update", "A.lateUpdate", "B.lateUpdate"}},
      {"frame that completes the pending step and holds another",
       [&] { rt().frame(0.03); },
       {"A.fixedUpdate", "B.fixedUpdate", "A.fixedUpdate", "B.fixedUpdate", "A.update", "B.update",
        "A.lateUpdate", "B.lateUpdate"}},
      {"destroying the parent",
       [&] {
         // Only the parent is destroyed, yet the child goes with it, parent first. Neither gets a
         // fixedUpdate or update in that last frame, although 0.02 s holds a full step.
         a->destroy();
         rt().frame(0.02);
       },
       {"A.onDestroy", "B.onDestroy"}},
      {"a frame after the destruction", [&] { rt().frame(0.02); }, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(take(), step.hooks);
  }
}

TEST_F(LifecycleTest, StartRunsOnceOnFirstActivationInTheHierarchy) {
  Scene& s = emptyScene();
  SceneObject* panel = addObject(s, "Panel");
  panel->setActive(false);
  Probe* item = addChild(*panel, "Item")->add<Probe>();
  // Keeps start and the per-frame hooks out of the journal while the probe's counters still run;
  // awake is journaled all the same.
  item->noteFrames = false;
  wake();
  EXPECT_EQ(take(), Lines({"Item.awake"})) << "awake comes with creation, active or not";

  struct Step {
    const char* what;
    std::function<void()> act;
    // Running totals since the scene woke, not counts for the one row, so an inactive stretch
    // shows as an unchanged number.
    int starts, updates;  // after 30 frames
  };
  const Step steps[] = {
      {"frames while the parent is inactive", [] {}, 0, 0},
      {"parent activated", [&] { panel->setActive(true); }, 1, 30},
      {"deactivated again", [&] { panel->setActive(false); }, 1, 30},
      {"reactivated: no second start", [&] { panel->setActive(true); }, 1, 60},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    frames(30);
    EXPECT_EQ(item->starts, step.starts);
    EXPECT_EQ(item->updates, step.updates);
    // Thirty 1/60 s frames last 0.5 s, which is 25 steps of 0.02 s, hence the factor 5/6. No part
    // of a step is left over between rows, so the division is exact.
    EXPECT_EQ(item->fixedUpdates, step.updates * 5 / 6);
  }
  EXPECT_TRUE(take().empty());
}

TEST_F(LifecycleTest, ObjectActivatedDuringUpdateStartsBeforeItsFirstUpdateThatFrame) {
  Scene& s = emptyScene();
  Probe* switcher = addObject(s, "Switcher")->add<Probe>();
  SceneObject* late = addObject(s, "Late");
  late->setActive(false);
  late->add<Probe>();
  wake();
  // Gets Switcher's own start out of the way, so that the frame under test holds only Late's.
  frames(1);
  take();

  // Late comes after Switcher in the scene, so the update pass has yet to reach it when it is
  // switched on.
  switcher->onUpdate = [late](Probe&) { late->setActive(true); };
  rt().frame(kFrame);
  EXPECT_EQ(take(), Lines({"Switcher.update", "Late.start", "Late.update", "Switcher.lateUpdate",
                           "Late.lateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingParentAndChildInOneFrameRunsEachOnDestroyOnce) {
  // Both orders: the child's own destroy() must not reach it once the parent has freed it.
  for (bool parentFirst : {true, false}) {
    SCOPED_TRACE(parentFirst ? "parent destroyed first" : "child destroyed first");
    Scene& s = emptyScene();
    SceneObject* parent = addObject(s, "Parent");
    parent->add<Probe>()->noteFrames = false;
    SceneObject* child = addChild(*parent, "Child");
    child->add<Probe>()->noteFrames = false;
    wake();
    frames(1);
    take();
    if (parentFirst) {
      parent->destroy();
      // The pointer is still good here, because the parent's destroy() frees nothing before the
      // end of the frame.
      child->destroy();
    } else {
      child->destroy();
      parent->destroy();
    }
    // The second frame would bring out a repeated onDestroy that came one frame late.
    frames(2);
    Lines hooks = take();
    // Sorted because this test is about how often each hook runs, whichever object was destroyed
    // first.
    std::sort(hooks.begin(), hooks.end());
    EXPECT_EQ(hooks, Lines({"Child.onDestroy", "Parent.onDestroy"}));
    EXPECT_TRUE(s.roots().empty());
  }
}

TEST_F(LifecycleTest, OnDestroyMayDestroyOtherObjects) {
  // A cleanup in onDestroy that destroys a child (already going) and an unrelated object.
  Scene& s = emptyScene();
  SceneObject* owner = addObject(s, "Owner");
  SceneObject* child = addChild(*owner, "Child");
  SceneObject* other = addObject(s, "Other");
  for (SceneObject* o : {owner, child, other}) o->add<Probe>()->noteFrames = false;
  // Holds plain pointers, which is enough here because both objects are still alive when the
  // owner's onDestroy runs.
  struct Cleanup : Component {
    SceneObject* child = nullptr;
    SceneObject* other = nullptr;
    void onDestroy() override {
      child->destroy();
      other->destroy();
    }
  };
  auto* cleanup = owner->add<Cleanup>();
  cleanup->child = child;
  cleanup->other = other;
  wake();
  frames(1);
  take();

  owner->destroy();
  // A single frame has to be enough: the object that onDestroy adds to the destruction goes in the
  // same frame, after the owner and its child.
  frames(1);
  EXPECT_EQ(take(), Lines({"Owner.onDestroy", "Child.onDestroy", "Other.onDestroy"}));
  EXPECT_TRUE(s.roots().empty());
}

TEST_F(LifecycleTest, HandlesReadEmptyOnceTheirObjectIsGone) {
  Scene& s = emptyScene();
  SceneObject* parent = addObject(s, "Parent");
  Probe* kept = addObject(s, "Kept")->add<Probe>();
  Probe* child = addChild(*parent, "Child")->add<Probe>();
  Handle<Probe> toChild = child->handleAs<Probe>();
  Handle<Probe> toKept = kept->handleAs<Probe>();
  // Copied while the child is alive, to show that a copy empties together with the handle it came
  // from.
  Handle<Probe> copy = toChild;
  wake();
  frames(1);

  parent->destroy();
  EXPECT_EQ(toChild.get(), child) << "still alive until the end of the frame";
  frames(1);
  EXPECT_FALSE(toChild);
  EXPECT_EQ(toChild.get(), nullptr);
  EXPECT_EQ(copy.get(), nullptr);
  EXPECT_TRUE(toChild == nullptr);
  EXPECT_EQ(toKept.get(), kept);

  // A scene unload ends every handle into it.
  setScenes({{"Next", R"({"objects": []})"}});
  rt().loadScene("Next");
  frames(1);
  EXPECT_FALSE(toKept);
}

TEST_F(LifecycleTest, WorldPoseFollowsTheWholeParentChain) {
  Scene& s = emptyScene();
  SceneObject* top = addObject(s, "Top");
  SceneObject* mid = addChild(*top, "Mid");
  SceneObject* leaf = addChild(*mid, "Leaf");
  top->setLocalPosition({10, 0, 0});
  top->setLocalScale({2, 2, 2});
  top->setLocalRotation(Quat::axisAngle(Vec3::up(), 90));
  mid->setLocalPosition({1, 0, 0});
  leaf->setLocalPosition({1, 0, 0});

  auto near = [](Vec3 a, Vec3 b) { return distance(a, b) < 1e-4f; };
  // Yaw 90 turns +x into -z; the top's scale of 2 stretches every offset below it.
  EXPECT_TRUE(near(mid->position(), {10, 0, -2}));
  EXPECT_TRUE(near(leaf->position(), {10, 0, -4}));

  // Setting a world pose and reading it back gives the same pose at every depth.
  for (SceneObject* o : {top, mid, leaf}) {
    SCOPED_TRACE(o->name());
    Quat q = Quat::axisAngle(normalize(Vec3{1, 2, 3}), 40);
    o->setPosition({3, -4, 5});
    // Turning an object leaves its own origin in place, so the position set just before must still
    // read back unchanged.
    o->setRotation(q);
    EXPECT_TRUE(near(o->position(), {3, -4, 5}));
    EXPECT_LT(angleBetween(o->rotation(), q), 0.01f);
  }
}

}  // namespace
}  // namespace vorn::testing
