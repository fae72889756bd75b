// Coins spent or earned survive a power cut, not only a killed process: a player's session of
// buying, earning and finishing levels is cut at every point its writes and syncs can be cut,
// everything not yet synced is dropped, and the reopened store must hold every write that had
// returned, open cleanly, and hold nothing that was never written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/log.h"
#include "engine/store/pref_store.h"
#include "power_cut_vfs.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::PowerCutVfs;

// In memory where the system offers it: the syncs are modelled, not needed.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::is_directory("/dev/shm") ? std::string("/dev/shm")
                                                        : fs::temp_directory_path().string()) +
                          "/vorn-power-XXXXXX";
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp " << pattern;
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct Write {
  std::string key;
  PrefValue value;
  bool checkpoint = false;  // a level end also folds the log back (a quiet moment)
};

// A player's session as the game writes it: earn a level's coins, buy, finish, checkpoint.
std::vector<Write> session() {
  std::vector<Write> out;
  out.push_back({"name", std::string("Player One")});
  int cash = 0;
  for (int round = 0; round < 5; ++round) {
    cash += 500;
    out.push_back({"LevelCash", 500});
    out.push_back({"TotalCash", cash});
    out.push_back({"Level" + std::to_string(round), 1, true});
    cash -= 300;
    out.push_back({"TotalCash", cash});
    out.push_back({"Vehicle" + std::to_string(round + 1), 1});
    out.push_back({"RimTexture", round});
  }
  return out;
}

struct Outcome {
  std::map<std::string, PrefValue> acknowledged;  // last returned value per key
  std::optional<Write> inFlight;                  // the write the cut fell inside
};

// Plays the session until the power goes; the store then closes with its writes dropped.
Outcome play(const fs::path& dir, PowerCutVfs& vfs) {
  Outcome o;
  auto store = PrefStore::open(dir);
  for (const Write& w : session()) {
    if (vfs.isCut()) break;
    if (const int* n = std::get_if<int>(&w.value))
      store->setInt(w.key, *n);
    else
      store->setString(w.key, std::get<std::string>(w.value));
    if (w.checkpoint) store->checkpoint();
    if (vfs.isCut()) {
      o.inFlight = w;  // it may or may not have reached the disk: both are right
      break;
    }
    o.acknowledged[w.key] = w.value;
  }
  return o;
}

std::optional<PrefValue> read(const PrefStore& store, const std::string& key) {
  if (!store.hasKey(key)) return std::nullopt;
  const std::string sentinel("\x01");
  std::string s = store.getString(key, sentinel);
  if (s != sentinel) return s;
  return store.getInt(key);
}

TEST(PrefStorePowerCut, EveryReturnedWriteSurvivesACutAtEveryPoint) {
  long points = 0;
  {
    ScratchDir dry;
    PowerCutVfs vfs;
    play(dry.path(), vfs);
    points = vfs.events();
  }
  ASSERT_GT(points, 30);
  long cuts = 0, checked = 0;
  for (long cut = 0; cut <= points; ++cut) {
    SCOPED_TRACE("power cut after event " + std::to_string(cut) + " of " + std::to_string(points));
    ScratchDir dir;
    Outcome o;
    {
      PowerCutVfs vfs;
      vfs.cutAfter(cut);
      o = play(dir.path(), vfs);
      vfs.powerLoss();
    }
    ++cuts;
    LogCapture log;
    auto store = PrefStore::open(dir.path());
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    for (const auto& [key, value] : o.acknowledged) {
      const auto found = read(*store, key);
      const bool inFlight = o.inFlight && o.inFlight->key == key;
      EXPECT_TRUE(found == value || (inFlight && found == o.inFlight->value))
          << key << " lost its acknowledged value";
      ++checked;
    }
    for (const std::string& key : store->keys())
      EXPECT_TRUE(o.acknowledged.count(key) || (o.inFlight && o.inFlight->key == key))
          << key << " was never acknowledged";
  }
  std::printf("power cuts: %ld, acknowledged values checked: %ld\n", cuts, checked);
}

}  // namespace
}  // namespace vorn
