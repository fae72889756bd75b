// Rewarded unlocks through the simulated ad SDK: the tickets the watch-ad buttons issue, the
// dispatch of an earned reward to each family, coin packs, the level's double reward, and
// tickets left behind by ads closed early.
#include <functional>

#include "ads/dispatch/reward_dispatch.h"
#include "garage_fixture.h"

namespace vorn::testing {
namespace {

using G = Garage_Vorn_Kx;
using Level = GamePlay_Vorn_Kx;

struct Flags {
  bool truck, texture, flag, rim, horn;
  bool operator==(const Flags&) const = default;
};
Flags flags() {
  return {G::unLockTruck, G::unlockTruckTexture, G::unlockFlagTexture, G::unlockRimTexture,
          G::unlockHorn};
}

TEST_F(GarageTest, EveryTicketCodeSetsItsFlagAndAmount) {
  G& g = openGarage();
  struct Case {
    int code;
    Flags set;
    int amount;
  };
  const Flags none{};
  const Case cases[] = {
      {0, {false, false, true, false, false}, 6},
      {1, {false, false, false, true, false}, 7},
      {2, {false, false, false, true, false}, 8},
      {3, {false, false, false, true, false}, 9},
      {4, {false, false, false, true, false}, 10},
      {5, {false, false, false, false, true}, 11},
      {6, none, 500},
      {7, none, 1000},
      {8, none, 1500},
      {9, {true, false, false, false, false}, 1},
      {10, {false, true, false, false, false}, 2},
      {11, {false, true, false, false, false}, 3},
      {12, {false, true, false, false, false}, 4},
      {13, {false, true, false, false, false}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Every other pending ticket is dropped first, the level's included.
    G::unLockTruck = G::unlockTruckTexture = G::unlockFlagTexture = G::unlockRimTexture =
        G::unlockHorn = true;
    Level::unLock2XReward = true;
    g.RewardedInterstitialAd(c.code);
    EXPECT_TRUE(flags() == c.set);
    EXPECT_EQ(G::rewardAmount, c.amount);
    EXPECT_FALSE(Level::unLock2XReward);
  }
  // Not tickets: no flag, no amount, no ad.
  G::rewardAmount = 42;
  G::unLockTruck = G::unlockTruckTexture = G::unlockFlagTexture = G::unlockRimTexture = false;
  G::unlockHorn = true;
  for (int code : {14, -1, 100}) g.RewardedInterstitialAd(code);
  for (int value : {0, 7, 9, 14}) g.RewardedVideo(value);
  EXPECT_EQ(G::rewardAmount, 42);
  EXPECT_TRUE(flags() == (Flags{false, false, false, false, true}));
  session().frame();
  EXPECT_FALSE(session().ads().shownAd().has_value());
}

// One rewarded unlock per family, from the watch-ad button of the real screen.
struct Unlock {
  const char* name;
  std::function<void(G&)> offer;            // previews the item
  std::function<SceneObject*(G&)> watchAd;  // the button to press
  std::vector<std::pair<std::string, int>> keys;
  std::function<bool(G&)> screenDone;  // the screen shows the item unlocked
};

const std::vector<Unlock>& unlocks() {
  static const std::vector<Unlock> all = {
      {"vehicle",
       [](G& g) { g.Right(); },
       [](G& g) { return g.WatchAdTruck; },
       {{"Vehicle1", 1}},
       [](G& g) {
         return !shown(g.lockImage) && !shown(g.buyButton) && !shown(g.WatchAdTruck) &&
                !shown(g.WatchAdTruckP) && shown(g.selectButton) && shown(g.Vehicle[1]) &&
                text(g.price) == std::to_string(g.VehiclePrice[1]);
       }},
      {"body texture",
       [](G& g) { g.truckTextureLock(3, 3); },
       [](G& g) { return g.bodyShop(3).watchAd; },
       {{"Truck3Texture", 3}},
       [](G& g) {
         return ownedMark(g.bodyShop(3).buttons[3], 1) && !shown(g.bodyShop(3).buy) &&
                !shown(g.bodyShop(3).watchAd) && !shown(g.bodyShop(3).watchAdP);
       }},
      {"rim texture",
       [](G& g) { g.rimTextureLock(2, 3); },
       [](G& g) { return g.rimShop(2).watchAd; },
       {{"RimTexture", 3}, {"RimTexture3", 1}},
       [](G& g) {
         return ownedMark(g.rimShop(2).buttons[3], 0) && !shown(g.rimShop(2).buy) &&
                !shown(g.rimShop(2).watchAd) && !shown(g.rimShop(2).watchAdP);
       }},
      {"flag",
       [](G& g) { g.FlagTextureLock(4); },
       [](G& g) { return g.WatchAdFlagTexture; },
       {{"FlagTexture", 4}, {"FlagTexture4", 1}},
       [](G& g) {
         return ownedMark(g.FlagTextureButton[4], 1) && !shown(g.BuyFlagTex) &&
                !shown(g.WatchAdFlagTexture) && !shown(g.WatchAdFlagTextureP) &&
                text(g.FlagTexturePriceText) == std::to_string(g.FlagTexturePrice[4]);
       }},
      {"horn",
       [](G& g) { g.HornLock(3); },
       [](G& g) { return g.WatchAdHorn; },
       {{"BuyHorn", 3}, {"BuyHorn3", 1}},
       [](G& g) {
         return ownedMark(g.HornButton[3], 0) && !shown(g.BuyHornBtn) && !shown(g.WatchAdHorn) &&
                !shown(g.WatchAdHornP);
       }},
  };
  return all;
}

TEST_F(GarageTest, AWatchedAdUnlocksThePreviewedItem) {
  for (const Unlock& u : unlocks()) {
    SCOPED_TRACE(u.name);
    G::_index = 0;
    G& g = openGarage();
    waitForRewardedAd();
    store().setInt("TotalCash", 123);
    u.offer(g);
    // The watch-ad objects sit in the shop sheets: open them as the entry buttons would.
    for (SceneObject* p = u.watchAd(g); p; p = p->parent()) p->setActive(true);
    g.Panel[0]->setActive(true);
    click(u.watchAd(g));
    finishAd(true);
    for (auto& [key, value] : u.keys) EXPECT_EQ(store().getInt(key), value) << key;
    EXPECT_EQ(cash(), 123);
    EXPECT_TRUE(u.screenDone(g));
    EXPECT_TRUE(shown(g.Panel[1]));
    EXPECT_FALSE(shown(g.Panel[0]));
    EXPECT_TRUE(flags() == Flags{});
    session_.reset();
  }
}

TEST_F(GarageTest, AnAdClosedEarlyGrantsNothing) {
  for (const Unlock& u : unlocks()) {
    SCOPED_TRACE(u.name);
    G::_index = 0;
    G& g = openGarage();
    waitForRewardedAd();
    u.offer(g);
    for (SceneObject* p = u.watchAd(g); p; p = p->parent()) p->setActive(true);
    const std::string before = store().dumpJson();
    click(u.watchAd(g));
    finishAd(false);
    EXPECT_EQ(store().dumpJson(), before);
    EXPECT_FALSE(shown(g.Panel[1]));
    EXPECT_FALSE(flags() == Flags{});  // the ticket stays pending
    session_.reset();
  }
}

TEST_F(GarageTest, CoinPacksAddExactlyTheirCoins) {
  G& g = openGarage();
  waitForRewardedAd();
  for (auto [code, coins] : {std::pair{6, 500}, std::pair{7, 1000}, std::pair{8, 1500}}) {
    SCOPED_TRACE(code);
    store().setInt("TotalCash", 40);
    const std::string before = store().dumpJson();
    LogCapture log;
    g.RewardedInterstitialAd(code);
    finishAd(true);
    EXPECT_EQ(cash(), 40 + coins);
    EXPECT_TRUE(log.contains("kkk"));
    EXPECT_FALSE(shown(g.Panel[1]));
    store().setInt("TotalCash", 40);
    EXPECT_EQ(store().dumpJson(), before);  // nothing else changed
  }
}

TEST_F(GarageTest, AVehicleTicketUnlocksTheVehicleOnShowForFree) {
  G& g = openGarage();
  waitForRewardedAd();
  store().setInt("TotalCash", 7);
  g.Right();
  g.Right();
  g.RewardedInterstitialAd(9);
  finishAd(true);
  EXPECT_EQ(store().getInt("Vehicle2"), 1);
  EXPECT_EQ(cash(), 7);
}

// The stale-ticket cases: a rim ticket whose ad was closed early, then another ticket earned.
TEST_F(GarageTest, ATicketLeftByAnAdClosedEarlyIsNeverGranted) {
  struct Case {
    const char* name;
    std::function<void(G&)> second;
    std::vector<std::pair<std::string, int>> keys;
    int cashAfter;
  };
  const Case cases[] = {
      {"flag earned",
       [](G& g) {
         g.FlagTextureLock(2);
         g.RewardedInterstitialAd(0);
       },
       {{"FlagTexture", 2}, {"FlagTexture2", 1}},
       100},
      {"coin pack earned", [](G& g) { g.RewardedInterstitialAd(8); }, {}, 1600},
      {"vehicle earned",
       [](G& g) {
         g.Right();
         g.RewardedInterstitialAd(9);
       },
       {{"Vehicle1", 1}},
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G::_index = 0;
    G& g = openGarage();
    waitForRewardedAd();
    store().setInt("TotalCash", 100);
    g.rimTextureLock(1, 2);
    g.RewardedInterstitialAd(1);
    finishAd(false);
    ASSERT_TRUE(G::unlockRimTexture);
    waitForRewardedAd();
    c.second(g);
    finishAd(true);
    EXPECT_TRUE(flags() == Flags{});
    EXPECT_FALSE(store().hasKey("RimTexture"));
    EXPECT_FALSE(store().hasKey("RimTexture2"));
    EXPECT_FALSE(ownedMark(g.rimShop(1).buttons[2], 0));
    for (auto& [key, value] : c.keys) EXPECT_EQ(store().getInt(key), value) << key;
    EXPECT_EQ(cash(), c.cashAfter);
    session_.reset();
  }
}

// A reward earned on an ad shown some other way (the ad service's own show operation, which a
// button may call) redeems no ticket: not one left by an ad closed early, not one issued while no
// ad could be shown.
TEST_F(GarageTest, AnEarnedRewardRedeemsOnlyTheTicketOfItsOwnShow) {
  struct Case {
    const char* name;
    bool adForTicket;  // the ticket's own ad was shown (and closed early)
    std::function<void(G&, Level&)> ticket;
  };
  const Case cases[] = {
      {"rim closed early", true,
       [](G& g, Level&) {
         g.rimTextureLock(1, 2);
         g.RewardedInterstitialAd(1);
       }},
      {"coin pack closed early", true, [](G& g, Level&) { g.RewardedInterstitialAd(8); }},
      {"vehicle closed early", true,
       [](G& g, Level&) {
         g.Right();
         g.RewardedInterstitialAd(9);
       }},
      {"double reward closed early", true, [](G&, Level& l) { l.Reward2X(14); }},
      {"vehicle with no ad to show", false,
       [](G& g, Level&) {
         g.Right();
         g.RewardedInterstitialAd(9);
       }},
      {"coin pack with no ad to show", false, [](G& g, Level&) { g.RewardedInterstitialAd(7); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G::_index = 0;
    G& g = openGarage();
    SceneObject holder("Level");
    Level* level = holder.add<Level>();
    store().setInt("TotalCash", 100);
    store().setInt("LevelCash", 500);
    if (c.adForTicket) {
      waitForRewardedAd();
      c.ticket(g, *level);
      finishAd(false);
    } else {
      c.ticket(g, *level);  // before the first load: nothing shown
      session().frame();
      ASSERT_FALSE(session().ads().shownAd().has_value());
    }
    waitForRewardedAd();
    const std::string before = store().dumpJson();
    const TypeInfo* ads = session().registry().find("AdsManager");
    ASSERT_NE(ads, nullptr);
    ads->handler("ShowAdmobRewardedInterstitial")->call(*AdsManager::instance.get(), {});
    finishAd(true);
    EXPECT_EQ(AdsManager::instance->rewardsReceived(), 1);
    EXPECT_EQ(store().dumpJson(), before);
    EXPECT_FALSE(shown(find("GarageScreen/Canvas/Unlocked")));
    session_.reset();
    resetClassWideState();
  }
}

// A double-reward ticket the level left behind (its ad closed early) and a garage ticket: the
// later ticket drops the earlier one, whichever side issued it.
TEST_F(GarageTest, GarageAndLevelTicketsDropEachOther) {
  G& g = openGarage();
  waitForRewardedAd();
  SceneObject holder("Level");
  Level* level = holder.add<Level>();
  store().setInt("TotalCash", 100);
  store().setInt("LevelCash", 500);

  level->Reward2X(14);
  finishAd(false);
  waitForRewardedAd();
  g.HornLock(1);
  g.RewardedInterstitialAd(5);
  finishAd(true);
  EXPECT_EQ(store().getInt("BuyHorn1"), 1);
  EXPECT_EQ(cash(), 100);
  EXPECT_EQ(store().getInt("LevelCash"), 500);

  waitForRewardedAd();
  g.HornLock(2);
  g.RewardedInterstitialAd(5);
  finishAd(false);
  waitForRewardedAd();
  level->Reward2X(14);
  finishAd(true);
  EXPECT_FALSE(store().hasKey("BuyHorn2"));
  EXPECT_EQ(cash(), 1100);
  EXPECT_EQ(store().getInt("LevelCash"), 1500);
}

TEST_F(GarageTest, DoubleRewardCreditsBothKeysAndRefreshesTheLevelLabels) {
  openGarage();
  waitForRewardedAd();
  SceneObject holder("Level"), levelLabel("LevelCoins"), totalLabel("TotalCoins");
  Level* level = holder.add<Level>();
  level->TotalCoins = {levelLabel.add<TextLabel>(), totalLabel.add<TextLabel>()};
  Level::instance = level->handleAs<Level>();
  store().setInt("TotalCash", 250);
  store().setInt("LevelCash", 500);
  // Not the double-reward button: nothing.
  level->Reward2X(13);
  EXPECT_FALSE(Level::unLock2XReward);
  session().frame();
  EXPECT_FALSE(session().ads().shownAd().has_value());

  LogCapture log;
  level->Reward2X(14);
  EXPECT_TRUE(Level::unLock2XReward);
  EXPECT_EQ(Level::rewardAmounts, 1000);
  EXPECT_EQ(Level::check, 2);
  finishAd(true);
  EXPECT_EQ(cash(), 1250);
  EXPECT_EQ(store().getInt("LevelCash"), 1500);
  EXPECT_EQ(level->TotalCoins[0]->text, "1500");
  EXPECT_EQ(level->TotalCoins[1]->text, "1250");
  EXPECT_TRUE(log.contains("LLLL"));
  EXPECT_FALSE(log.contains("kkk"));
  EXPECT_FALSE(Level::unLock2XReward);
  EXPECT_EQ(Level::check, 2);  // never cleared
}

// A grant whose screen has gone: the store keys are written, the screen is not touched.
TEST_F(GarageTest, AGrantWithoutItsScreenStillWritesItsKeys) {
  struct Case {
    const char* name;
    std::function<void(G&)> ticket;
    std::vector<std::pair<std::string, int>> keys;
  };
  const Case cases[] = {
      {"flag",
       [](G& g) {
         g.FlagTextureLock(3);
         g.RewardedInterstitialAd(0);
       },
       {{"FlagTexture", 3}, {"FlagTexture3", 1}}},
      {"body texture",
       [](G& g) {
         g.truckTextureLock(4, 5);
         g.RewardedInterstitialAd(13);
       },
       {{"Truck4Texture", 5}}},
      {"rim",
       [](G& g) {
         g.rimTextureLock(3, 1);
         g.RewardedInterstitialAd(3);
       },
       {{"RimTexture", 1}, {"RimTexture1", 1}}},
      {"horn",
       [](G& g) {
         g.HornLock(2);
         g.RewardedInterstitialAd(5);
       },
       {{"BuyHorn", 2}, {"BuyHorn2", 1}}},
      {"vehicle",
       [](G& g) {
         g.Right();
         g.Right();
         g.Right();
         g.RewardedInterstitialAd(9);
       },
       {{"Vehicle3", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G::_index = 0;
    G& g = openGarage();
    waitForRewardedAd();
    c.ticket(g);
    finishAd(false);
    g.Back();
    session().frame();
    ASSERT_FALSE(G::instance);
    // The ticket's reward arriving with the garage gone (the hub's own screens never issue one).
    ASSERT_NE(G::rewardShow, 0u);
    dispatchEarnedReward(G::rewardShow);
    for (auto& [key, value] : c.keys) EXPECT_EQ(store().getInt(key), value) << key;
    EXPECT_TRUE(flags() == Flags{});
    session_.reset();
  }
  // The level's double reward likewise: coins credited, no labels to refresh.
  open();
  SceneObject holder("Level");
  Level* level = holder.add<Level>();
  store().setInt("TotalCash", 0);
  level->Reward2X(14);
  Level::rewardShow = 7;  // as if issued with show 7, whose reward comes after the level went
  dispatchEarnedReward(7);
  EXPECT_EQ(cash(), 1000);
}

// A grant that cannot finish on this screen records nothing and changes nothing: one warning.
TEST_F(GarageTest, AnUnlockThatCannotFinishRecordsNothing) {
  struct Case {
    const char* name;
    std::function<void(G&)> ticket;  // arranges the screen and issues the ticket
  };
  const Case cases[] = {
      {"rim preview beyond another family's buttons",
       [](G& g) {
         g.rimTextureLock(1, 3);
         g.rimShop(2).buttons.resize(2);
         g.RewardedInterstitialAd(2);
       }},
      {"vehicle without the unlocked panel",
       [](G& g) {
         g.Right();
         g.Panel.resize(1);
         g.RewardedInterstitialAd(9);
       }},
      {"flag whose button has no owned-mark child",
       [](G& g) {
         g.FlagTextureLock(2);
         g.FlagTextureButton[2] = &g.FlagTexturePriceText->object();
         g.RewardedInterstitialAd(0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G::_index = 0;
    G& g = openGarage();
    waitForRewardedAd();
    c.ticket(g);
    const std::string before = store().dumpJson();
    WarningCount warnings;
    finishAd(true);
    EXPECT_EQ(store().dumpJson(), before);
    EXPECT_EQ(warnings.count(), 1u) << (warnings.count() ? warnings.lines().back() : "");
    EXPECT_FALSE(shown(find("GarageScreen/Canvas/Unlocked")));
    session_.reset();
  }
}

// The dispatch itself, on tickets as they stand: each step on its own flag, the flag cleared
// whatever the code, and the coin pack only when no step granted.
TEST_F(GarageTest, EveryDispatchStepRunsOnItsOwnFlag) {
  struct Case {
    const char* name;
    std::function<void()> pending;
    std::vector<std::pair<std::string, int>> keys;
    int cash, levelCash;
    bool doubled, coinPack;
  };
  const Case cases[] = {
      {"double reward and a horn together",
       [] {
         Level::unLock2XReward = true;
         Level::rewardAmounts = 1000;
         Level::check = 2;
         G::unlockHorn = true;
         G::rewardAmount = 11;
       },
       {{"BuyHorn", 1}, {"BuyHorn1", 1}},
       1100,
       1500,
       true,
       false},
      {"a rim flag with a coin amount",
       [] {
         G::unlockRimTexture = true;
         G::rewardAmount = 1500;
       },
       {},
       1600,
       500,
       false,
       true},
      {"a vehicle flag with a body-texture code",
       [] {
         G::unLockTruck = true;
         G::rewardAmount = 3;
       },
       {{"Vehicle1", 0}, {"Truck2Texture", 0}},
       103,
       500,
       false,
       true},
      {"a double-reward flag of another kind",
       [] {
         Level::unLock2XReward = true;
         Level::rewardAmounts = 1000;
         Level::check = 1;
         G::rewardAmount = 500;
       },
       {},
       600,
       500,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetClassWideState();
    G& g = openGarage();
    g.Right();
    g.HornLock(1);
    store().setInt("TotalCash", 100);
    store().setInt("LevelCash", 500);
    c.pending();
    G::rewardShow = Level::rewardShow = 1;  // every pending ticket issued with this show
    const int amount = G::rewardAmount;
    LogCapture log;
    dispatchEarnedReward(1);
    for (auto& [key, value] : c.keys) EXPECT_EQ(store().getInt(key), value) << key;
    EXPECT_EQ(cash(), c.cash);
    EXPECT_EQ(store().getInt("LevelCash"), c.levelCash);
    EXPECT_EQ(log.contains("LLLL"), c.doubled);
    EXPECT_EQ(log.contains("kkk"), c.coinPack);
    EXPECT_TRUE(flags() == Flags{});
    EXPECT_FALSE(Level::unLock2XReward);
    EXPECT_EQ(G::rewardAmount, amount);  // never cleared
    session_.reset();
  }
}

}  // namespace
}  // namespace vorn::testing
