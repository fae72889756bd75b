// A power cut after a finish keeps the level's best time only together with the best run that
// made it: the save store and the replay files under one model of a power cut (everything not yet
// synced is dropped), cut at every point from the finish's first replay write to the best time's
// commit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "content/drive/ghost.h"
#include "content/drive/replay_file.h"
#include "engine/physics/vehicle.h"
#include "engine/store/durable_file.h"
#include "tests/content/drive/drive_fixture.h"
#include "tests/engine/store/power_cut_vfs.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;

// In memory where the system offers it: the syncs are modelled, not needed.
fs::path scratch() {
  std::string pattern = (fs::is_directory("/dev/shm") ? std::string("/dev/shm")
                                                      : fs::temp_directory_path().string()) +
                        "/vorn-best-cut-XXXXXX";
  if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp " << pattern;
  return pattern;
}

// The events seen when the vehicle was put at the gate and when the best time was first stored.
struct Marks {
  long warp = 0, bestTime = 0;
};

// The first level, its fastest vehicle put just before the gate once the countdown has said Go,
// played until a second after the best time is stored, then left; or until the power goes.
Marks playFinish(const fs::path& data, PowerCutVfs& vfs) {
  setDurableFileCalls(&PowerCutVfs::fileCalls());
  struct Restore {
    ~Restore() { setDurableFileCalls(nullptr); }
  } restore;
  Marks marks;
  {
    SessionOptions so;
    so.dataDir = data;
    GameSession s(so);
    if (!startLevel(s, 0, 3)) {
      ADD_FAILURE() << "the first level did not load";
      return marks;
    }
    s.run(0.5);  // the level and its vehicle on show, then the countdown's Go
    for (int i = 0; i < 600 && s.runtime().input().drivingHeld(); ++i) s.frame();
    SceneObject* gate = s.runtime().activeScene()->findActiveWithTag("Finish");
    Vehicle* truck = nullptr;
    s.runtime().activeScene()->forEachObject([&](SceneObject& o) {
      if (auto* v = o.getComponent<Vehicle>(); v && o.activeInHierarchy()) truck = v;
    });
    EXPECT_TRUE(gate && truck);
    if (!gate || !truck) return marks;
    marks.warp = vfs.events();
    truck->teleport(gate->position() - gate->forward() * 3.0f, gate->rotation());
    for (int frame = 0, after = -1; frame < 600 && after < 60 && !vfs.isCut(); ++frame) {
      s.frame();
      if (after < 0 && s.store().hasKey("BestTime0")) marks.bestTime = vfs.events();
      if (after >= 0 || s.store().hasKey("BestTime0")) ++after;
    }
  }
  return marks;
}

TEST(BestRunPowerCut, KeepsTheBestTimeOnlyWithItsReplay) {
  // The cuts that matter: from just before the finish's first replay write to just after the
  // best time's commit (the saves' own cuts are the store's power-cut test).
  long from = 0, to = 0;
  {
    const fs::path dry = scratch();
    PowerCutVfs vfs;
    const Marks marks = playFinish(dry, vfs);
    for (long e : vfs.plainEvents())
      if (e > marks.warp) {
        from = e - 1;
        break;
      }
    to = marks.bestTime + 1;
    fs::remove_all(dry);
  }
  ASSERT_GT(from, 0) << "no replay was written after the finish";
  ASSERT_GT(to, from + 5);
  int both = 0, replayOnly = 0, neither = 0;
  for (long cut = from; cut <= to; ++cut) {
    SCOPED_TRACE("power cut after event " + std::to_string(cut) + " of " + std::to_string(to));
    const fs::path data = scratch();
    {
      PowerCutVfs vfs;
      vfs.cutAfter(cut);
      playFinish(data, vfs);
      vfs.powerLoss();
    }
    auto store = PrefStore::open(data);
    std::string error;
    std::optional<RunRecord> best =
        readReplay((data / "replays" / bestRunFileName(0)).string(), &error);
    if (store->hasKey("BestTime0")) {
      ASSERT_TRUE(best) << "a best time without its replay: " << error;
      EXPECT_GE(best->finishStep, 0);
      ++both;
    } else if (best) {
      ++replayOnly;
    } else {
      ++neither;
    }
    store.reset();
    fs::remove_all(data);
  }
  EXPECT_GT(both, 0);
  EXPECT_GT(neither, 0);
  std::printf(
      "power cuts around the finish: %ld; best time with its replay %d, replay only %d, "
      "neither %d, best time without its replay 0\n",
      to - from + 1, both, replayOnly, neither);
}

}  // namespace
}  // namespace vorn::testing
