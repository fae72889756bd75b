// Medals: what a finish earns from its time and pickups, the best medal kept per level in the real
// save store (only ever raised, whatever an outside edit left there), and what the next one needs.
#include "core/medals.h"

#include <gtest/gtest.h>

#include <string>

#include "core/save_keys.h"
#include "engine/store/pref_store.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

TEST(Medals, AFinishEarnsByItsTimeAndGoldAlsoNeedsEveryPickup) {
  const MedalTimes times{52000, 48000};
  struct Case {
    int ms;
    MedalTimes times;
    bool perfect;
    Medal medal;
  };
  const Case cases[] = {
      {0, times, true, Medal::None},         // no finish
      {-5, times, true, Medal::None},        // no finish
      {90000, times, true, Medal::Bronze},   // any finish
      {52001, times, true, Medal::Bronze},   // a hundredth too slow
      {52000, times, false, Medal::Silver},  // exactly the silver time
      {48000, times, true, Medal::Gold},     // exactly gold, everything picked up
      {30000, times, false, Medal::Silver},  // gold's time, a coin missed
      {48001, times, true, Medal::Silver},   // perfect, but over gold's time
      {1000, {}, true, Medal::Bronze},       // a level without medal times
      {1000, {52000, 0}, true, Medal::Silver},
  };
  for (const Case& c : cases)
    EXPECT_EQ(medalFor(c.ms, c.times, c.perfect), c.medal)
        << c.ms << " ms, silver " << c.times.silverMs << ", gold " << c.times.goldMs
        << (c.perfect ? ", perfect" : "");
}

TEST(Medals, TheBestMedalOnlyImprovesAndLevelsKeepTheirOwn) {
  testing::TempDir dir;
  auto store = PrefStore::open(dir.path());
  ASSERT_TRUE(store);
  EXPECT_EQ(bestMedal(*store, 4), Medal::None) << "a save from before medals has none";
  EXPECT_FALSE(recordMedal(*store, 4, Medal::None));
  EXPECT_FALSE(store->hasKey(compositeKey(keys::MedalBase, 4))) << "no medal writes no key";
  EXPECT_TRUE(recordMedal(*store, 4, Medal::Silver));
  EXPECT_FALSE(recordMedal(*store, 4, Medal::Bronze)) << "a worse medal keeps the better one";
  EXPECT_FALSE(recordMedal(*store, 4, Medal::Silver));
  EXPECT_EQ(bestMedal(*store, 4), Medal::Silver);
  EXPECT_TRUE(recordMedal(*store, 4, Medal::Gold));
  EXPECT_EQ(bestMedal(*store, 3), Medal::None);
  EXPECT_FALSE(recordMedal(*store, -1, Medal::Gold)) << "no level";
  store.reset();
  store = PrefStore::open(dir.path());
  EXPECT_EQ(bestMedal(*store, 4), Medal::Gold) << "a later run reads it back";
  EXPECT_EQ(store->getInt("Medal4"), 3);
}

TEST(Medals, AnEditedValueOutsideTheMedalsCountsAsNone) {
  testing::TempDir dir;
  auto store = PrefStore::open(dir.path());
  ASSERT_TRUE(store);
  for (int edited : {-3, 4, 99}) {
    store->setInt("Medal0", edited);
    EXPECT_EQ(bestMedal(*store, 0), Medal::None) << edited;
    EXPECT_TRUE(recordMedal(*store, 0, Medal::Bronze)) << "a real medal replaces " << edited;
    EXPECT_EQ(store->getInt("Medal0"), 1);
  }
}

TEST(Medals, TheHintNamesTheNextMedalAboveTheBest) {
  const MedalTimes times{83500, 80000};
  EXPECT_EQ(nextMedalHint(Medal::None, times), "Silver: finish under 1:23.50");
  EXPECT_EQ(nextMedalHint(Medal::Bronze, times), "Silver: finish under 1:23.50");
  EXPECT_EQ(nextMedalHint(Medal::Silver, times),
            "Gold: finish under 1:20.00 with every coin and box");
  EXPECT_EQ(nextMedalHint(Medal::Gold, times), "Gold won: the best medal of the level");
  EXPECT_EQ(nextMedalHint(Medal::Bronze, {}), "") << "a level without medal times";
}

}  // namespace
}  // namespace vorn
