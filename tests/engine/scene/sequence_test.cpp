// Timed sequences and delayed calls as components run them: the synchronous first step, the frame
// a wait ends on, scaled time and time scale 0, and cancellation mid-wait.
#include <gtest/gtest.h>

#include "runtime_fixture.h"

namespace vorn::testing {
namespace {

using Lines = std::vector<std::string>;

// Notes "tag@FRAME" with the frame it ran on; frame 0 is before the first frame.
std::string at(Runtime& rt, const std::string& tag) {
  // The frame count is read when this is called, so a sequence must build its tag inside the step
  // being measured.
  return tag + "@" + std::to_string(rt.clock().frameCount());
}

// Takes pointers rather than references, and reads both again after the wait, so the runtime and
// the probe must outlive the suspension.
TimedSequence twoSteps(Runtime* rt, Probe* p, double seconds) {
  p->note(at(*rt, "before"));
  co_await wait(seconds);
  p->note(at(*rt, "after"));
}

TimedSequence noWait(Probe* p) {
  p->note("whole");
  co_return;
}

// Journals when its frame is destroyed; `owner` is read then, so the owner must still be whole.
struct EndNote {
  Probe* owner;
  std::string what;
  ~EndNote() { owner->note(what + " (" + owner->label + ")"); }
};

// `tag` is taken by value, so the suspended sequence owns its copy after the caller's temporary
// string is gone. The local `end` lives in the same frame: its note appears whether the body
// finishes or the frame is destroyed mid-wait, while "resumed" appears only if the wait ran out.
TimedSequence guarded(Probe* p, std::string tag, double seconds) {
  EndNote end{p, tag + " ended"};
  co_await wait(seconds);
  p->note(tag + " resumed");
}

// The victim is passed by pointer because its id is read only after the wait. A test can therefore
// start the stopper first and fill in the victim's id afterwards.
TimedSequence stopper(Probe* p, const SequenceId* victim, double seconds) {
  co_await wait(seconds);
  p->stopSequence(*victim);
  p->note("stopped it");
}

// A sequence whose end (by its local's destructor) stops another one.
struct StopOnEnd {
  Probe* owner;
  const SequenceId* other;
  ~StopOnEnd() { owner->stopSequence(*other); }
};
TimedSequence stopsOtherWhenEnded(Probe* p, const SequenceId* other, double seconds) {
  StopOnEnd s{p, other};
  co_await wait(seconds);
  p->note("stopper resumed");
}

// The first wait is needed for the id: startSequence() runs the body up to that wait before it
// returns, so `*self` is not assigned until then. After the stop the body still runs on to its
// second wait, and must never come back from it.
TimedSequence stopsItself(Probe* p, const SequenceId* self) {
  EndNote end{p, "self ended"};
  co_await wait(0.1);
  p->stopSequence(*self);
  co_await wait(0.1);
  p->note("self resumed after stopping itself");
}

TimedSequence yieldsOnce(Runtime* rt, Probe* p) {
  p->note(at(*rt, "child first"));
  co_await wait(0);
  p->note(at(*rt, "child second"));
}

// The child is started from within a running tick, which is where a wait of 0 could wrongly be
// resumed in the same pass.
TimedSequence startsChild(Runtime* rt, Probe* p) {
  co_await wait(0.1);
  p->startSequence(yieldsOnce(rt, p));
}

class SequenceTest : public RuntimeTest {
 protected:
  // Leaves one woken object at frame 0 and drops whatever the setup journaled, so the lists
  // expected by the tests start empty. The label is what EndNote prints, hence the "(whole)" in
  // the expected lines.
  SequenceTest() {
    Scene& s = emptyScene();
    owner_ = addObject(s, "Owner")->add<Probe>();
    owner_->noteFrames = false;
    owner_->label = "whole";
    wake();
    take();
  }
  Probe* owner_;
};

TEST_F(SequenceTest, StepsBeforeTheFirstWaitRunInsideTheStartingCall) {
  SequenceId id = owner_->startSequence(twoSteps(&rt(), owner_, 1));
  EXPECT_EQ(take(), Lines({"Owner.before@0"}));
  EXPECT_TRUE(owner_->sequenceRunning(id));

  // One that never waits is over when the call returns.
  SequenceId done = owner_->startSequence(noWait(owner_));
  // The list also shows that the body ran without any frame being stepped.
  EXPECT_EQ(take(), Lines({"Owner.whole"}));
  EXPECT_FALSE(owner_->sequenceRunning(done));
}

TEST(SequenceTiming, WaitsAndDelayedCallsEndOnTheFrameTheirScaledTimeIsReached) {
  struct Case {
    const char* what;
    bool invoke;     // a delayed call rather than a sequence
    int startFrame;  // 0: before the first frame, else from update of that frame
    double seconds;
    double timeScale;
    int endFrame;
  };
  // At 60 frames a second the end frame is startFrame + 60 * seconds / timeScale. For 0.25 s at
  // half speed that is 0 + 60 * 0.25 / 0.5 = 30, and for half a second from frame 5 it is 5 + 30 =
  // 35.
  const Case cases[] = {
      {"1 s wait from before the first frame: the 60th frame, not the 61st", false, 0, 1.0, 1, 60},
      {"1 s wait from update of frame 1", false, 1, 1.0, 1, 61},
      {"half a second from update of frame 10", false, 10, 0.5, 1, 40},
      {"1 s wait at double speed", false, 0, 1.0, 2, 30},
      {"0.25 s wait at half speed", false, 0, 0.25, 0.5, 30},
      {"1 s delayed call", true, 0, 1.0, 1, 60},
      {"delayed call from update of frame 5", true, 5, 0.5, 1, 35},
      {"delayed call at double speed", true, 0, 1.0, 2, 30},
      {"delayed call of no delay from update: that frame", true, 3, 0, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RuntimeHarness fresh;  // a clock at zero per case
    Scene& s = fresh.emptyScene();
    Probe* p = fresh.addObject(s, "P")->add<Probe>();
    p->noteFrames = false;
    fresh.wake();
    Runtime& rt = fresh.rt();
    rt.clock().setTimeScale(c.timeScale);
    auto begin = [&rt, c](Probe& pr) {
      if (c.invoke)
        pr.invoke([&rt, &pr] { pr.note(at(rt, "after")); }, c.seconds);
      else
        pr.startSequence(twoSteps(&rt, &pr, c.seconds));
    };
    // Frames count from 1 once they run, so the comparison in onUpdate cannot match 0 and start
    // such a case a second time.
    if (c.startFrame == 0) begin(*p);
    p->onUpdate = [&](Probe& pr) {
      if (rt.clock().frameCount() == c.startFrame) begin(pr);
    };
    // The 30 spare frames let a late end show up as a wrong frame number instead of a missing
    // line, and a repeated call would change the last line.
    fresh.frames(c.endFrame + 30);
    Lines lines = fresh.take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "P.after@" + std::to_string(c.endFrame));
  }
}

// 0.1 s is 6 frames, so the child's first step runs on frame 6 inside its parent's step, and its
// second on frame 7 rather than later in frame 6.
TEST_F(SequenceTest, AWaitOfZeroYieldsOneTickEvenWhenStartedByASequence) {
  owner_->startSequence(startsChild(&rt(), owner_));
  frames(10);
  EXPECT_EQ(take(), Lines({"Owner.child first@6", "Owner.child second@7"}));
}

TEST_F(SequenceTest, DelayedCallsRunOnceInTimeOrderThenInCallOrder) {
  Runtime* r = &rt();
  // The delays are deliberately out of order: 0.2 s falls on frame 12 and 0.5 s on frame 30,
  // though "late" is requested first. The three equal delays must keep their request order. Each
  // lambda copies `name`, since the list is gone before the frames run.
  for (auto [name, delay] : std::vector<std::pair<std::string, double>>{
           {"late", 0.5}, {"early-1", 0.2}, {"early-2", 0.2}, {"now", 0}, {"early-3", 0.2}})
    owner_->invoke([this, r, name] { owner_->note(at(*r, name)); }, delay);
  frames(120);
  EXPECT_EQ(take(), Lines({"Owner.now@1", "Owner.early-1@12", "Owner.early-2@12",
                           "Owner.early-3@12", "Owner.late@30"}));
  EXPECT_EQ(owner_->sequences().pendingInvokes(), 0u);
}

TEST_F(SequenceTest, TimeScaleZeroFreezesStepsWaitsAndCallsButNotFramesUpdateOrInput) {
  Runtime* r = &rt();
  int touchesSeen = 0;
  owner_->onUpdate = [&](Probe&) { touchesSeen += rt().input().touchCount(); };
  frames(1);
  rt().clock().setTimeScale(0);
  owner_->startSequence(twoSteps(r, owner_, 0.5));
  owner_->invoke([this, r] { owner_->note(at(*r, "call")); }, 0.25);
  // Drops the "before" line: the first step runs inside startSequence() even at time scale 0.
  take();
  int fixed = owner_->fixedUpdates, updates = owner_->updates;
  double scaled = rt().clock().time(), unscaled = rt().clock().unscaledTime();
  int64_t frameCount = rt().clock().frameCount();

  for (int i = 0; i < 120; ++i) {
    // One touch is supplied for each frame, so onUpdate must add up exactly 120 if input still
    // reaches it.
    rt().input().setTouches({Touch{}});
    rt().frame(kFrame);
  }
  EXPECT_TRUE(take().empty()) << "no wait ended and no call ran";
  EXPECT_EQ(owner_->fixedUpdates, fixed);
  EXPECT_EQ(owner_->updates, updates + 120);
  EXPECT_EQ(touchesSeen, 120);
  EXPECT_EQ(rt().clock().frameCount(), frameCount + 120);
  EXPECT_DOUBLE_EQ(rt().clock().time(), scaled);
  // 120 frames of 1/60 s are 2 s of unscaled time.
  EXPECT_NEAR(rt().clock().unscaledTime(), unscaled + 2.0, 1e-9);
  EXPECT_EQ(rt().clock().deltaTime(), 0);

  // Back at full speed the frozen time is owed nothing: the call is 15 frames away, the wait 30.
  rt().clock().setTimeScale(1);
  // The count stands at 1 + 120 = 121 here. The call's 0.25 s adds 15 frames, giving 136, and the
  // wait's 0.5 s adds 30, giving 151.
  frames(30);
  EXPECT_EQ(take(), Lines({"Owner.call@136", "Owner.after@151"}));
  // These 30 frames are half a second, which holds 25 fixed steps of 0.02 s. Had the 2 frozen
  // seconds been caught up, there would be 100 more.
  EXPECT_EQ(owner_->fixedUpdates, fixed + 25);
}

TEST_F(SequenceTest, CancellationMidWaitEndsTheSequenceCleanly) {
  // Each case runs one second of frames and lists what the owner journaled. ids[0] is the
  // sequence that must end up stopped.
  using Ids = SequenceId[3];
  struct Case {
    const char* what;
    std::function<void(Probe&, Ids&)> begin;
    Lines journal;
  };
  const Case cases[] = {
      {"stopped mid-wait by another sequence of the same component",
       [](Probe& p, Ids& id) {
         // "stopped it" comes before the victim's end note, so a stop made from inside a sequence
         // returns before the victim's frame is destroyed.
         id[0] = p.startSequence(guarded(&p, "victim", 1));
         id[1] = p.startSequence(stopper(&p, &id[0], 0.5));
       },
       {"Owner.stopped it", "Owner.victim ended (whole)"}},
      {"stopped by a sequence started earlier, in the tick the victim was due",
       [](Probe& p, Ids& id) {
         // Both waits end on the same frame and the stopper goes first, so the victim is already
         // due when it is stopped and still must not resume.
         id[1] = p.startSequence(stopper(&p, &id[0], 0.5));
         id[0] = p.startSequence(guarded(&p, "victim", 0.5));
       },
       {"Owner.stopped it", "Owner.victim ended (whole)"}},
      {"stopped from update, between ticks",
       [](Probe& p, Ids& id) {
         id[0] = p.startSequence(guarded(&p, "victim", 1));
         // The owner is shared by the cases and its update count keeps growing, so the trigger is
         // set relative to the count at the start of this case.
         p.onUpdate = [&id, when = p.updates + 10](Probe& pr) {
           if (pr.updates == when) pr.stopSequence(id[0]);
         };
       },
       {"Owner.victim ended (whole)"}},
      {"a sequence that stops itself and waits again",
       [](Probe& p, Ids& id) { id[0] = p.startSequence(stopsItself(&p, &id[0])); },
       {"Owner.self ended (whole)"}},
      {"a stopped sequence whose local stops another as it ends",
       [](Probe& p, Ids& id) {
         // The stop at 0.25 s destroys the second sequence, whose local then stops the first while
         // that destruction is under way. The 5 s waits outlast the case, so only a stop can end
         // them.
         id[0] = p.startSequence(guarded(&p, "victim", 5));
         id[1] = p.startSequence(stopsOtherWhenEnded(&p, &id[0], 5));
         id[2] = p.startSequence(stopper(&p, &id[1], 0.25));
       },
       {"Owner.stopped it", "Owner.victim ended (whole)"}},
      {"a finished sequence whose local stops another as it ends",
       [](Probe& p, Ids& id) {
         // Here the second sequence resumes by itself and runs off its end, so the nested stop
         // comes from a normal finish.
         id[0] = p.startSequence(guarded(&p, "victim", 5));
         id[1] = p.startSequence(stopsOtherWhenEnded(&p, &id[0], 0.25));
       },
       {"Owner.stopper resumed", "Owner.victim ended (whole)"}},
      {"all stopped at once",
       [](Probe& p, Ids& id) {
         id[0] = p.startSequence(guarded(&p, "first", 1));
         id[1] = p.startSequence(guarded(&p, "second", 1));
         p.stopAllSequences();
       },
       {"Owner.first ended (whole)", "Owner.second ended (whole)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case's onUpdate may refer to that case's `ids`, which no longer exist, so it is
    // cleared before another frame runs.
    owner_->onUpdate = nullptr;
    // Sequences keep pointers into this array while they wait, so it has to outlive the frames run
    // below.
    Ids ids = {0, 0, 0};
    c.begin(*owner_, ids);
    // Sixty frames are just enough for a 1 s wait to end, so a victim that was not really stopped
    // would journal "resumed".
    frames(60);
    EXPECT_EQ(take(), c.journal);
    EXPECT_FALSE(owner_->sequenceRunning(ids[0]));
    // Nothing may be left waiting, or it would journal into the next case.
    EXPECT_TRUE(owner_->sequences().idle());
  }
}

TEST_F(SequenceTest, DestroyingTheOwnerMidWaitEndsItsSequencesBeforeTheOwnerGoes) {
  // The locals' destructors read the owner: it must still be whole when they run.
  owner_->startSequence(guarded(owner_, "first", 1));
  owner_->startSequence(guarded(owner_, "second", 2));
  // This call would be due on frame 60, within the frames run below, and its absence from the list
  // shows that it went with the owner.
  owner_->invoke([this] { owner_->note("call"); }, 1);
  frames(10);
  // `owner_` must not be used after this; the journal is read through the fixture instead.
  owner_->object().destroy();
  frames(100);
  EXPECT_EQ(take(),
            Lines({"Owner.onDestroy", "Owner.first ended (whole)", "Owner.second ended (whole)"}));
}

TEST_F(SequenceTest, UnloadingTheSceneMidWaitEndsItsSequences) {
  owner_->startSequence(guarded(owner_, "wait", 1));
  frames(10);
  // The scene loaded next has no objects, so every line in the journal comes from the old one.
  setScenes({{"Other", R"({"objects": []})"}});
  rt().loadScene("Other");
  frames(100);
  EXPECT_EQ(take(), Lines({"Owner.onDestroy", "Owner.wait ended (whole)"}));
}

}  // namespace
}  // namespace vorn::testing
