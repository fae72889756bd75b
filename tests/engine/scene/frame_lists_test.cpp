// The frame passes driven from lists: changes a handler makes in the middle of a pass take effect
// as a walk of the tree would see them, sequences tick in scene order whatever order they started
// in, and a steady frame makes no heap allocation.
#include <gtest/gtest.h>

#include "runtime_fixture.h"
#include "support/alloc_count.h"

namespace vorn::testing {
namespace {

using Lines = std::vector<std::string>;

// Roots A, B (with child B/C), D, each with a probe, started, the journal cleared.
struct FourObjects : RuntimeHarness {
  FourObjects() {
    Scene& s = emptyScene();
    a = addObject(s, "A");
    b = addObject(s, "B");
    c = addChild(*b, "C");
    d = addObject(s, "D");
    for (SceneObject* o : {a, b, c, d}) probes.push_back(o->add<Probe>());
    wake();
    frames(1);
    take();
  }
  // One frame's journal without its lateUpdate lines.
  Lines oneFrame() {
    rt().frame(kFrame);
    Lines out;
    for (const std::string& line : take())
      if (!line.ends_with("lateUpdate")) out.push_back(line);
    return out;
  }
  SceneObject *a, *b, *c, *d;
  std::vector<Probe*> probes;
};

class FrameListsTest : public ::testing::Test, public FourObjects {};

TEST(FrameLists, ChangesMadeDuringAPassTakeEffectWhereTheWalkWouldMeetThem) {
  struct Case {
    const char* what;
    std::function<void(FourObjects&)> arrange;
    Lines thisFrame, nextFrame;
  };
  const Lines all = {"A.update", "B.update", "C.update", "D.update"};
  const Case cases[] = {
      {"hiding a later object: it is not reached",
       [](FourObjects& f) { f.probes[0]->onUpdate = [&f](Probe&) { f.b->setActive(false); }; },
       {"A.update", "D.update"},
       {"A.update", "D.update"}},
      {"hiding its own object: its children are not reached, later roots are",
       [](FourObjects& f) { f.probes[1]->onUpdate = [&f](Probe&) { f.b->setActive(false); }; },
       {"A.update", "B.update", "D.update"},
       {"A.update", "D.update"}},
      {"hiding an earlier object: this pass goes on unchanged",
       [](FourObjects& f) { f.probes[3]->onUpdate = [&f](Probe&) { f.a->setActive(false); }; },
       all,
       {"B.update", "C.update", "D.update"}},
      {"showing a later hidden object: it updates this frame",
       [](FourObjects& f) {
         f.d->setActive(false);
         f.frames(1);
         f.take();
         f.probes[0]->onUpdate = [&f](Probe&) { f.d->setActive(true); };
       },
       all, all},
      {"a child added below a later object starts and updates this frame",
       [](FourObjects& f) {
         f.probes[0]->onUpdate = [&f](Probe& p) {
           p.onUpdate = nullptr;
           f.addChild(*f.c, "E")->add<Probe>()->awake();
         };
       },
       {"A.update", "E.awake", "B.update", "C.update", "E.start", "E.update", "D.update"},
       {"A.update", "B.update", "C.update", "E.update", "D.update"}},
      {"a component switched on again by an earlier one runs this frame",
       [](FourObjects& f) {
         f.probes[2]->setEnabled(false);
         f.frames(1);
         f.take();
         f.probes[0]->onUpdate = [&f](Probe&) { f.probes[2]->setEnabled(true); };
       },
       all, all},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    FourObjects f;
    k.arrange(f);
    EXPECT_EQ(f.oneFrame(), k.thisFrame);
    for (Probe* p : f.probes) p->onUpdate = nullptr;
    EXPECT_EQ(f.oneFrame(), k.nextFrame);
  }
}

TimedSequence noteEachFrame(Probe& p, int times) {
  for (int i = 0; i < times; ++i) {
    p.note("step");
    co_await wait(0);
  }
}

TimedSequence stepThenInvoke(Probe& self, Probe& earlier, Probe& later) {
  co_await wait(0);
  self.note("step");
  later.invoke([&later] { later.note("invoked"); }, 0);
  earlier.invoke([&earlier] { earlier.note("invoked"); }, 0);
}

TEST_F(FrameListsTest, SequencesTickInSceneOrderWhateverOrderTheyStartedIn) {
  for (Probe* p : probes) p->noteFrames = false;
  // Started back to front, one of them on a hidden object (its sequences still run).
  c->setActive(false);
  for (size_t i = 4; i-- > 0;) probes[i]->startSequence(noteEachFrame(*probes[i], 2));
  EXPECT_EQ(take(), Lines({"D.step", "C.step", "B.step", "A.step"}))
      << "each runs to its first wait";
  rt().frame(kFrame);
  EXPECT_EQ(take(), Lines({"A.step", "B.step", "C.step", "D.step"}));
  frames(2);
  take();

  // Calls due at once, added by a sequence step: on a component later in the scene they run in
  // the same pass; on one earlier, in the next.
  probes[1]->startSequence(stepThenInvoke(*probes[1], *probes[0], *probes[3]));
  rt().frame(kFrame);
  EXPECT_EQ(take(), Lines({"B.step", "D.invoked"}));
  rt().frame(kFrame);
  EXPECT_EQ(take(), Lines({"A.invoked"}));

  // A component destroyed with a call pending is forgotten with it.
  probes[2]->invoke([] { ADD_FAILURE() << "a destroyed component's call ran"; }, 0.5);
  b->destroy();
  frames(60);
  EXPECT_EQ(take(), Lines({"B.onDestroy", "C.onDestroy"}));
}

TimedSequence waitForever() {
  co_await wait(1e9);
}

class Turner : public Component {
 public:
  void update() override {
    angle += 1;
    object().setLocalRotation(Quat::axisAngle(Vec3::up(), angle));
  }
  void lateUpdate() override {
    seen = object().children().empty() ? Vec3{} : object().child(0)->position();
  }
  float angle = 0;
  Vec3 seen;
};

TEST_F(FrameListsTest, ASteadyFrameMakesNoHeapAllocation) {
  for (Probe* p : probes) p->noteFrames = false;
  // What a level holds besides its physics: a hidden subtree, turning objects whose children's
  // poses are read, a sequence waiting, a delayed call pending, a component switched off.
  c->setActive(false);
  Turner* turner = a->add<Turner>();
  addChild(*a, "Arm")->setLocalPosition({1, 0, 0});
  probes[3]->startSequence(waitForever());
  probes[0]->invoke([] {}, 1e9);
  probes[1]->setEnabled(false);
  frames(3);
  const uint64_t before = allocationCount();
  frames(30);
  EXPECT_EQ(allocationCount() - before, 0u);
  EXPECT_GT(distance(turner->seen, Vec3{}), 0.5f);
}

}  // namespace
}  // namespace vorn::testing
