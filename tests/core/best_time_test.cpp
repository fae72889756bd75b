// The best time of a level in the real save store: kept on the first finish, replaced only by a
// faster one, per level, and read back by a later run.
#include "core/best_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/pref_store.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

TEST(BestTime, OnlyAFasterFinishReplacesTheBest) {
  testing::TempDir dir;
  auto store = PrefStore::open(dir.path());
  ASSERT_TRUE(store);
  struct Step {
    int ms;
    bool kept;
    int best;
  };
  // Level index 2; each step is one finish in order.
  const std::vector<Step> steps = {
      {42000, true, 42000},   // no best yet
      {45000, false, 42000},  // slower
      {42000, false, 42000},  // equal is no improvement
      {39990, true, 39990},   // faster
      {0, false, 39990},      // no time at all
      {-5, false, 39990},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.ms);
    EXPECT_EQ(recordBestTime(*store, 2, s.ms), s.kept);
    EXPECT_EQ(bestTimeMs(*store, 2), s.best);
  }
  EXPECT_EQ(bestTimeMs(*store, 3), 0) << "levels keep their own best";
  EXPECT_EQ(store->getInt("BestTime2"), 39990);
  store.reset();
  EXPECT_EQ(bestTimeMs(*PrefStore::open(dir.path()), 2), 39990) << "a later run reads it back";
}

TEST(BestTime, AStoredValueThatIsNoTimeCountsAsNone) {
  testing::TempDir dir;
  auto store = PrefStore::open(dir.path());
  store->setInt("BestTime0", -300);  // an outside edit
  EXPECT_EQ(bestTimeMs(*store, 0), 0);
  EXPECT_TRUE(recordBestTime(*store, 0, 50000));
  EXPECT_FALSE(recordBestTime(*store, -1, 100)) << "no level";
}

TEST(BestTime, RunTimesReadAsMinutesSecondsAndHundredths) {
  const std::pair<int, const char*> cases[] = {
      {0, "-:--.--"},    {-1, "-:--.--"},    {20, "0:00.02"},
      {9999, "0:09.99"}, {61230, "1:01.23"}, {600000, "10:00.00"},
  };
  for (auto [ms, text] : cases) EXPECT_EQ(formatRunTime(ms), text) << ms;
}

}  // namespace
}  // namespace vorn
