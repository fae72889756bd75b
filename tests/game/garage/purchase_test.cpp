// Buying with coins: a balance equal to the price buys, one coin short is refused with the
// not-enough-coins panel and changes no key; and the shop entry buttons of the chosen vehicle.
#include <functional>

#include "garage_fixture.h"

namespace vorn::testing {
namespace {

using G = Garage_Vorn_Kx;

struct Item {
  const char* name;
  std::function<int(G&)> preview;  // offers the item; returns its price
  std::function<void(G&)> buy;
  std::vector<std::pair<std::string, int>> keys;  // written by a purchase
  std::function<SceneObject*(G&)> button;         // carries the owned mark; null for a vehicle
  size_t markChild;
  std::function<SceneObject*(G&)> buyButton;
  std::function<std::vector<SceneObject*>(G&)> watchAds;
};

const std::vector<Item>& items() {
  static const std::vector<Item> all = {
      {"vehicle 2",
       [](G& g) {
         g.Right();
         g.Right();
         return g.VehiclePrice[2];
       },
       [](G& g) { g.Buy(); },
       {{"Vehicle2", 1}},
       nullptr,
       0,
       [](G& g) { return g.buyButton; },
       [](G&) { return std::vector<SceneObject*>{}; }},
      {"body texture 3 of family 2",
       [](G& g) {
         g.truckTextureLock(2, 3);
         return g.bodyShop(2).prices[3];
       },
       [](G& g) { g.buyTruckTexture(2); },
       {{"Truck2Texture", 3}},
       [](G& g) { return g.bodyShop(2).buttons[3]; },
       1,
       [](G& g) { return g.bodyShop(2).buy; },
       [](G& g) {
         return std::vector{g.bodyShop(2).watchAd, g.bodyShop(2).watchAdP};
       }},
      {"rim texture 2 of family 3",
       [](G& g) {
         g.rimTextureLock(3, 2);
         return g.rimShop(3).prices[2];
       },
       [](G& g) { g.buyRimTexture(3); },
       {{"RimTexture", 2}, {"RimTexture2", 1}},
       [](G& g) { return g.rimShop(3).buttons[2]; },
       0,
       [](G& g) { return g.rimShop(3).buy; },
       [](G& g) {
         return std::vector{g.rimShop(3).watchAd, g.rimShop(3).watchAdP};
       }},
      {"flag 3",
       [](G& g) {
         g.FlagTextureLock(3);
         return g.FlagTexturePrice[3];
       },
       [](G& g) { g.BuyFlagTexture(); },
       {{"FlagTexture", 3}, {"FlagTexture3", 1}},
       [](G& g) { return g.FlagTextureButton[3]; },
       1,
       [](G& g) { return g.BuyFlagTex; },
       [](G& g) {
         return std::vector{g.WatchAdFlagTexture, g.WatchAdFlagTextureP};
       }},
      {"horn 2",
       [](G& g) {
         g.HornLock(2);
         return g.HornPrice[2];
       },
       [](G& g) { g.BuyHornSound(); },
       {{"BuyHorn", 2}, {"BuyHorn2", 1}},
       [](G& g) { return g.HornButton[2]; },
       0,
       [](G& g) { return g.BuyHornBtn; },
       [](G& g) {
         return std::vector{g.WatchAdHorn, g.WatchAdHornP};
       }},
  };
  return all;
}

TEST_F(GarageTest, BalanceEqualToThePriceBuysAndLeavesZero) {
  for (const Item& item : items()) {
    SCOPED_TRACE(item.name);
    G::_index = 0;
    G& g = openGarage();
    const int price = item.preview(g);
    ASSERT_GT(price, 0);
    store().setInt("TotalCash", price);
    item.buy(g);
    EXPECT_EQ(cash(), 0);
    for (auto& [key, value] : item.keys) EXPECT_EQ(store().getInt(key), value) << key;
    EXPECT_FALSE(shown(item.buyButton(g)));
    EXPECT_FALSE(shown(g.Panel[0]));
    if (item.button) {
      EXPECT_TRUE(ownedMark(item.button(g), item.markChild));
      EXPECT_FALSE(shown(g.Panel[1]));  // shops show no panel on success
      for (SceneObject* o : item.watchAds(g)) EXPECT_TRUE(shown(o)) << o->path();
    } else {
      EXPECT_TRUE(shown(g.Panel[1]));
      EXPECT_TRUE(shown(g.selectButton));
    }
    session_.reset();
  }
}

TEST_F(GarageTest, OneCoinShortIsRefusedAndChangesNoKey) {
  for (const Item& item : items()) {
    SCOPED_TRACE(item.name);
    G::_index = 0;
    G& g = openGarage();
    const int price = item.preview(g);
    store().setInt("TotalCash", price - 1);
    const std::string before = store().dumpJson();
    item.buy(g);
    EXPECT_EQ(store().dumpJson(), before);
    EXPECT_TRUE(shown(g.Panel[0]));
    EXPECT_FALSE(shown(g.Panel[1]));
    if (item.button) {
      EXPECT_FALSE(ownedMark(item.button(g), item.markChild));
      EXPECT_TRUE(shown(item.buyButton(g)));
    }
    session_.reset();
  }
}

TEST_F(GarageTest, BuyShowsTheEntryButtonsOfVehiclesOneToThreeWhateverTheOutcome) {
  G& g = openGarage();
  auto onlyEntriesOf = [&](int vehicle) {
    for (size_t j = 0; j < 4; ++j) {
      if (shown(g.Rim_Buttons[j]) != (static_cast<int>(j) == vehicle)) return false;
      if (shown(g.Truck_Texture_Buttons[j]) != (static_cast<int>(j) == vehicle)) return false;
    }
    return true;
  };
  // Vehicle 0 is owned and has no entry buttons from Buy.
  g.Buy();
  EXPECT_TRUE(onlyEntriesOf(-1));
  EXPECT_FALSE(shown(g.Panel[0]));
  EXPECT_FALSE(shown(g.Panel[1]));
  // Short of coins: refused, but the entries of vehicle 1 come up all the same.
  g.Right();
  store().setInt("TotalCash", 0);
  g.Buy();
  EXPECT_TRUE(shown(g.Panel[0]));
  EXPECT_EQ(store().getInt("Vehicle1"), 0);
  EXPECT_TRUE(onlyEntriesOf(1));
  // Already owned: no coins, no panel, the entries all the same, and the model back on its stand.
  g.Ok();
  store().setInt("Vehicle2", 1);
  store().setInt("TotalCash", 100000);
  g.Right();
  g.Vehicle[2]->setPosition({9, 9, 9});
  g.Buy();
  EXPECT_EQ(cash(), 100000);
  EXPECT_FALSE(shown(g.Panel[0]));
  EXPECT_FALSE(shown(g.Panel[1]));
  EXPECT_TRUE(onlyEntriesOf(2));
  EXPECT_LT(distance(g.Vehicle[2]->position(), g.VehiclePosition[2]->position()), 1e-4f);
  // SelectVehicle: the entries of the vehicle on show, vehicle 0 included, and no store write.
  const std::string before = store().dumpJson();
  g.Left();
  g.Left();
  g.SelectVehicle();
  EXPECT_TRUE(onlyEntriesOf(0));
  g.Right();
  g.Right();
  g.SelectVehicle();
  EXPECT_TRUE(onlyEntriesOf(2));
  EXPECT_EQ(store().dumpJson(), before);
}

}  // namespace
}  // namespace vorn::testing
