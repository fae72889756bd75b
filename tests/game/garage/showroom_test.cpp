// The showroom: the garage start, stepping through the vehicles, the store keys it owns, and the
// owned marks it restores.
#include "core/game_table.h"
#include "engine/services/app_services.h"
#include "garage_fixture.h"

namespace vorn::testing {
namespace {

using G = Garage_Vorn_Kx;

// The model is compared with its stand's current pose, not a fixed angle, so the check also holds
// while the turntable turns both. Both lists are indexed unchecked, so i must be a valid vehicle.
bool onStand(const G& g, int i) {
  const SceneObject* model = g.Vehicle[static_cast<size_t>(i)];
  const SceneObject* stand = g.VehiclePosition[static_cast<size_t>(i)];
  return distance(model->position(), stand->position()) < 1e-4f &&
         angleBetween(model->rotation(), stand->rotation()) < 0.02f;
}

TEST_F(GarageTest, FreshInstallOpensOnOwnedVehicleZero) {
  open();
  // Stopped before the garage opens, so the time scale of 1 expected below can only come from the
  // garage's start.
  session().runtime().clock().setTimeScale(0);
  G& g = openGarage();
  EXPECT_EQ(store().getInt("Vehicle0"), 1);
  EXPECT_EQ(G::_index, 0);
  EXPECT_EQ(G::instance.get(), &g);
  EXPECT_EQ(session().runtime().clock().timeScale(), 1);
  EXPECT_TRUE(session().runtime().app().screenKeptOn());
  EXPECT_TRUE(shown(g.selectButton));
  for (SceneObject* o : {g.lockImage, g.buyButton, g.WatchAdTruck, g.WatchAdTruckP})
    EXPECT_FALSE(shown(o));
  // The price label is filled in even though vehicle 0 is already owned and has no buy button
  // showing.
  EXPECT_EQ(text(g.price), std::to_string(g.VehiclePrice[0]));
  ASSERT_EQ(g.Vehicle.size(), static_cast<size_t>(game::kVehicleCount));
  for (size_t i = 0; i < g.Vehicle.size(); ++i) EXPECT_EQ(shown(g.Vehicle[i]), i == 0) << i;
  EXPECT_TRUE(onStand(g, 0));
  // The shop entry buttons stay as the scene starts them until Buy or SelectVehicle.
  for (SceneObject* o : g.Rim_Buttons) EXPECT_FALSE(shown(o));
  for (SceneObject* o : g.Truck_Texture_Buttons) EXPECT_FALSE(shown(o));
}

TEST_F(GarageTest, LeftAndRightClampAndPutTheModelBackOnItsStand) {
  struct Case {
    int from;
    bool right;
    int to;
  };
  constexpr int last = game::kVehicleCount - 1;
  // The first two cases press against an end of the list and must stay put; the others move one
  // step, two of them landing on an end.
  for (Case c : {Case{0, false, 0}, Case{last, true, last}, Case{1, false, 0},
                 Case{last - 1, true, last}, Case{0, true, 1}}) {
    SCOPED_TRACE(std::to_string(c.from) + (c.right ? " Right" : " Left"));
    // The index is class-wide and read when the garage opens, so it has to be set before
    // openGarage for the showroom to start on this vehicle.
    G::_index = c.from;
    G& g = openGarage();
    // In the two clamped cases from equals to, so this displaced model is the very one onStand
    // checks after the press.
    g.Vehicle[static_cast<size_t>(c.from)]->setPosition({40, 3, -7});
    c.right ? g.Right() : g.Left();
    EXPECT_EQ(G::_index, c.to);
    EXPECT_TRUE(onStand(g, c.to));
    for (int i = 0; i < game::kVehicleCount; ++i)
      EXPECT_EQ(shown(g.Vehicle[static_cast<size_t>(i)]), i == c.to);
    // Nothing is bought here, so only vehicle 0, which the garage start marks as owned, counts as
    // owned.
    const bool owned = c.to == 0;
    EXPECT_EQ(shown(g.buyButton), !owned);
    EXPECT_EQ(shown(g.lockImage), !owned);
    EXPECT_EQ(shown(g.WatchAdTruck), !owned);
    EXPECT_EQ(shown(g.WatchAdTruckP), !owned);
    EXPECT_EQ(shown(g.selectButton), owned);
    EXPECT_EQ(text(g.price), std::to_string(g.VehiclePrice[static_cast<size_t>(c.to)]));
    // Ends the session so that the next case's garage starts afresh from its own index.
    session_.reset();
  }
}

TEST_F(GarageTest, VehicleReturnPositionOnlyMovesTheModel) {
  G& g = openGarage();
  g.Right();
  // A marker text: a refresh of the price label would replace it with a number.
  g.price->text = "untouched";
  g.Vehicle[1]->setPosition({5, 5, 5});
  g.VehicleReturnPosition();
  EXPECT_TRUE(onStand(g, 1));
  EXPECT_EQ(G::_index, 1);
  EXPECT_EQ(g.price->text, "untouched");
}

TEST_F(GarageTest, UnlockAllCarsOwnsEveryVehicleForGood) {
  open();
  store().setInt("UnlockAllCars", 1);
  store().setInt("Vehicle0", 0);
  openGarage();
  for (int i = 0; i < game::kVehicleCount; ++i)
    EXPECT_EQ(store().getInt("Vehicle" + std::to_string(i)), 1) << i;
  // The key one past the last vehicle must stay unwritten, which pins the upper bound of the
  // unlocking loop.
  EXPECT_FALSE(store().hasKey("Vehicle" + std::to_string(game::kVehicleCount)));
  // With the flag cleared and the session reopened, the marks can only come from the vehicle keys
  // written earlier.
  store().setInt("UnlockAllCars", 0);
  open();
  openGarage();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(store().getInt("Vehicle" + std::to_string(i)), 1) << i;
}

TEST_F(GarageTest, StoredZeroUnderVehicleZeroIsOverwritten) {
  open();
  store().setInt("Vehicle0", 0);
  openGarage();
  EXPECT_EQ(store().getInt("Vehicle0"), 1);
}

TEST_F(GarageTest, FlagAndHornOwnedMarksComeBackWithTheSameStore) {
  G& g = openGarage();
  store().setInt("TotalCash", 10000);
  // The lock call picks the entry and the buy call then buys it, so each pair must run in this
  // order.
  g.FlagTextureLock(3);
  g.BuyFlagTexture();
  g.HornLock(2);
  g.BuyHornSound();
  g.rimTextureLock(1, 2);
  g.buyRimTexture(1);
  open();
  G& again = openGarage();
  EXPECT_TRUE(ownedMark(again.FlagTextureButton[3], 1));
  EXPECT_TRUE(ownedMark(again.HornButton[2], 0));
  EXPECT_FALSE(ownedMark(again.FlagTextureButton[2], 1));
  EXPECT_FALSE(ownedMark(again.HornButton[3], 0));
  // Rim buttons start every visit as the scene sets them.
  EXPECT_FALSE(ownedMark(again.rimShop(1).buttons[2], 0));
}

TEST_F(GarageTest, BackLoadsMainmenuAndKeepsTheVehicleOnShow) {
  G& g = openGarage();
  g.Right();
  g.Right();
  g.Back();
  // The load requested by Back takes effect in a frame, so one must run before the active scene is
  // checked.
  session().frame();
  EXPECT_EQ(session().runtime().activeScene()->name(), "Mainmenu");
  EXPECT_EQ(G::_index, 2);
  EXPECT_FALSE(G::instance);  // the handle reads empty once the garage is gone
}

TEST_F(GarageTest, OkHidesBothMessagePanels) {
  G& g = openGarage();
  g.Panel[0]->setActive(true);
  g.Panel[1]->setActive(true);
  g.Ok();
  EXPECT_FALSE(shown(g.Panel[0]));
  EXPECT_FALSE(shown(g.Panel[1]));
}

}  // namespace
}  // namespace vorn::testing
