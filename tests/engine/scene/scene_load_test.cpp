// Scene loads and reloads: applied at the end of the requesting frame, tearing down the old
// scene and its sequences, keeping the objects marked to survive, refusing unknown scenes.
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/log.h"
#include "runtime_fixture.h"

namespace vorn::testing {
namespace {

using Lines = std::vector<std::string>;

// Journals when its frame is destroyed, whether the sequence finished or not.
struct LoadEndNote {
  // The note is written from the destructor, so the Probe must outlive the coroutine frame. A
  // load's teardown keeps to that: the "ended" note comes after the owner's onDestroy.
  Probe* owner;
  std::string what;
  ~LoadEndNote() { owner->note(what); }
};

// `end` lives in the coroutine frame across the wait. A wait that runs out journals "done" and
// then "ended"; a frame destroyed while suspended journals "ended" alone.
TimedSequence longWait(Probe* p, double seconds, std::string tag) {
  LoadEndNote end{p, tag + " ended"};
  co_await wait(seconds);
  p->note(tag + " done");
}

class SceneLoadTest : public RuntimeTest {
 protected:
  // Table order gives the build indices: First is 0, Second is 1. The frame after the load and the
  // take() clear the awake, start and first update notes, so a test's journal begins with its own
  // actions, and each Probe has already counted one update.
  SceneLoadTest() {
    setScenes({
        {"First", R"({"objects": [
            {"name": "Keeper", "components": [{"type": "Probe", "number": 1}]},
            {"name": "Leaver", "components": [{"type": "Probe", "number": 2}]}]})"},
        {"Second", R"({"objects": [{"name": "Newcomer", "components": [{"type": "Probe"}]}]})"},
    });
    EXPECT_TRUE(rt().loadSceneNow("First"));
    frames(1);
    take();
  }
};

TEST_F(SceneLoadTest, LoadRequestedDuringAFrameIsAppliedAtItsEnd) {
  Probe* leaver = probe("Leaver");
  leaver->startSequence(longWait(leaver, 10, "Leaver wait"));
  // The request comes in the middle of the update pass. Both old objects must still get their
  // lateUpdate, which shows that the load waits for the frame to finish.
  leaver->onUpdate = [&](Probe&) { rt().loadScene("Second"); };

  rt().frame(kFrame);
  // The 10 second wait is cut short by the teardown, hence "ended" with no "done". Newcomer gets
  // awake and start here but no update; its first one belongs to the next frame.
  EXPECT_EQ(take(), Lines({"Keeper.update", "Leaver.update", "Keeper.lateUpdate",
                           "Leaver.lateUpdate", "Keeper.onDestroy", "Leaver.onDestroy",
                           "Leaver.Leaver wait ended", "Newcomer.awake", "Newcomer.start"}))
      << "the new scene starts with its load, before anything can draw it";
  ASSERT_NE(rt().activeScene(), nullptr);
  EXPECT_EQ(rt().activeScene()->name(), "Second");
  EXPECT_EQ(rt().activeScene()->buildIndex(), 1);
  EXPECT_FALSE(rt().loadPending());

  rt().frame(kFrame);
  EXPECT_EQ(take(), Lines({"Newcomer.update", "Newcomer.lateUpdate"}));
}

TEST_F(SceneLoadTest, ObjectsMarkedToSurviveStayAndKeepRunning) {
  Probe* keeper = probe("Keeper");
  keeper->noteFrames = false;
  probe("Leaver")->noteFrames = false;
  rt().markSurviveLoads(keeper->object());
  // Only roots can survive: a child asks for nothing and goes with its scene.
  SceneObject* child = probe("Leaver")->object().addChild(std::make_unique<SceneObject>("Kid"));
  rt().markSurviveLoads(*child);
  keeper->startSequence(longWait(keeper, 0.5, "Keeper wait"));

  rt().loadScene("Second");
  frames(1);
  // There is no Keeper.onDestroy and no note from its sequence, so both outlived the load.
  // Newcomer still has its frame notes on and is silenced next, or its updates would fill the
  // later journals.
  EXPECT_EQ(take(), Lines({"Leaver.onDestroy", "Newcomer.awake", "Newcomer.start"}));
  probe("Newcomer")->noteFrames = false;
  EXPECT_EQ(probe("Keeper"), keeper);
  EXPECT_EQ(keeper->object().scene(), &rt().persistentScene());
  EXPECT_EQ(rt().findComponent<Probe>()->object().name(), "Newcomer")
      << "the active scene comes first";

  int updates = keeper->updates;
  // With the frame that applied the load this makes 30 frames, enough for the 0.5 second wait to
  // run out. The sequence keeps its progress across the load instead of starting again.
  frames(29);
  EXPECT_EQ(keeper->updates, updates + 29);
  EXPECT_EQ(take(), Lines({"Keeper.Keeper wait done", "Keeper.Keeper wait ended"}));

  // And through a second load, back to the first scene.
  rt().loadScene("First");
  frames(1);
  // Loading First again makes a second object named Keeper. It belongs to the active scene, so the
  // persistent scene must still hold one root, the original.
  ASSERT_EQ(rt().persistentScene().roots().size(), 1u);
  EXPECT_EQ(rt().persistentScene().roots()[0]->getComponent<Probe>(), keeper);
  EXPECT_NE(rt().activeScene()->find("Keeper"), nullptr) << "the scene's own Keeper is back too";
}

TEST_F(SceneLoadTest, SurvivorsKeepTheAssetsOfTheSceneTheyCameFrom) {
  // This replaces the fixture's table, and the load below replaces its objects, so the Keeper has
  // to be looked up after that load.
  setScenes({
      {"First", R"({"assets": {"textures": {"Badge": {"color": [1, 0, 0]}}},
          "objects": [{"name": "Keeper", "components": [{"type": "Probe", "texture": "Badge"}]}]})"},
      {"Second", R"({"objects": []})"},
  });
  ASSERT_TRUE(rt().loadSceneNow("First"));
  Probe* keeper = probe("Keeper");
  rt().markSurviveLoads(keeper->object());
  // The first step removes the scene that defined Badge, the second loads a new scene with a Badge
  // of its own, and the third removes that one too. The survivor's texture must stay readable
  // through all three.
  for (const char* next : {"Second", "First", "Second"}) {
    SCOPED_TRACE(next);
    rt().loadScene(next);
    frames(1);
    ASSERT_NE(keeper->texture, nullptr);
    EXPECT_EQ(keeper->texture->name, "Badge");
  }
}

TEST_F(SceneLoadTest, UnknownSceneIsOneLogLineAndNothingLoads) {
  struct Case {
    const char* what;
    std::function<void()> request;
    const char* logged;
  };
  // The table has two scenes, so 2 is the first index past its end.
  const Case cases[] = {
      {"by name", [&] { rt().loadScene("Nowhere"); }, "Nowhere"},
      {"by build index past the table", [&] { rt().loadScene(2); }, "2"},
      {"by negative build index", [&] { rt().loadScene(-1); }, "-1"},
      {"at once, by name", [&] { EXPECT_FALSE(rt().loadSceneNow("Nowhere")); }, "Nowhere"},
  };
  probe("Keeper")->noteFrames = probe("Leaver")->noteFrames = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    c.request();
    // The second frame would show a refused request that stayed pending, as another log line or a
    // late load.
    frames(2);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
    EXPECT_EQ(rt().activeScene()->name(), "First");
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(rt().fatalError().empty());
  }
}

TEST_F(SceneLoadTest, LoadByBuildIndexReloadsTheActiveScene) {
  Probe* before = probe("Keeper");
  // The handle is taken while the Probe exists. After the reload `before` dangles and must not be
  // used; the handle can still be tested and reads as empty.
  Handle<Probe> old = before->handleAs<Probe>();
  before->number = 99;
  before->noteFrames = probe("Leaver")->noteFrames = false;

  rt().loadScene(rt().activeScene()->buildIndex());
  frames(1);
  // Everything old is destroyed before anything new wakes, and every awake comes before the first
  // start.
  EXPECT_EQ(take(), Lines({"Keeper.onDestroy", "Leaver.onDestroy", "Keeper.awake", "Leaver.awake",
                           "Keeper.start", "Leaver.start"}));
  EXPECT_FALSE(old);
  EXPECT_EQ(rt().activeScene()->name(), "First");
  EXPECT_EQ(probe("Keeper")->number, 1) << "fresh from the file";
  frames(1);
  EXPECT_EQ(take(),
            Lines({"Keeper.update", "Leaver.update", "Keeper.lateUpdate", "Leaver.lateUpdate"}));
}

TEST_F(SceneLoadTest, BadSceneFileDuringTheRunKeepsTheOldSceneAndReportsOnce) {
  // The scene table stays as it was; the file behind Second now has a number for a name. The load
  // must read and check the file before it touches the running scene.
  writeFile(assets_.path() / "Second.json", R"({"objects": [{"name": 5}]})");
  probe("Keeper")->noteFrames = probe("Leaver")->noteFrames = false;
  rt().loadScene("Second");
  frames(1);
  EXPECT_EQ(rt().fatalError(), "Second.json: /objects/0/name: expected a string, found 5");
  EXPECT_EQ(rt().activeScene()->name(), "First");
  EXPECT_TRUE(take().empty()) << "nothing of the old scene was torn down";
}

TEST_F(SceneLoadTest, MainThreadQueueRunsOtherThreadsTasksAtTheStartOfTheNextFrame) {
  probe("Leaver")->noteFrames = false;
  Probe* keeper = probe("Keeper");
  keeper->noteFrames = false;
  // The fixture's frame was update 1, so the frames below are updates 2, 3 and 4. The post happens
  // in the second of them and its note appears in the third, ahead of that frame's update.
  keeper->onUpdate = [&](Probe& p) {
    p.note("update");
    // Posted during a frame: waits for the next one.
    if (p.updates == 3) rt().queue().post([&] { journal().push_back("posted in update"); });
  };
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i)
      rt().queue().post([i] { journal().push_back("task " + std::to_string(i)); });
  });
  // Joining first means all five tasks are queued before the frame runs. The tasks touch the
  // journal when the main thread runs them, so the worker never writes to it.
  worker.join();
  EXPECT_TRUE(take().empty()) << "nothing runs outside a frame";

  rt().frame(kFrame);
  EXPECT_EQ(take(), Lines({"task 0", "task 1", "task 2", "task 3", "task 4", "Keeper.update"}));
  rt().frame(kFrame);
  EXPECT_EQ(take(), Lines({"Keeper.update"}));
  rt().frame(kFrame);
  EXPECT_EQ(take(), Lines({"posted in update", "Keeper.update"}));
}

}  // namespace
}  // namespace vorn::testing
