// Upgrades: buying the next step with coins in the real save store (every refusal leaves the
// store as it was), what an outside edit or a save from before upgrades reads as, and what the
// steps change on a vehicle's handling.
#include "core/upgrades.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/save_keys.h"
#include "engine/physics/vehicle.h"
#include "engine/store/pref_store.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using game::Upgrade;

// The upgrade functions take the kind as a plain int, so the enum values are cast once here.
constexpr int kEngine = static_cast<int>(Upgrade::Engine);
constexpr int kTyres = static_cast<int>(Upgrade::Tyres);
constexpr int kDrive = static_cast<int>(Upgrade::Drive);

// Each row runs against a store of its own in a new directory, so no purchase or seeded step
// carries over into the next row.
TEST(Upgrades, APurchaseRecordsTheNextStepAndTakesItsPriceOrChangesNothing) {
  struct Case {
    const char* what;
    int vehicle, kind;
    int cash;
    // The marker has to be a value no row wants stored: -2 is already in use as an edited step.
    int stored;  // the step in the save before; -99 for no key
    UpgradeBuy result;
    int cashAfter, storedAfter;
  };
  // Prices are read from the table, so the rows follow a change of price as long as 1000 coins
  // still cover p1 and 5000 cover the other purchases. The two edited-step rows buy tyres but
  // expect p1, an engine price, so they also rely on both kinds costing the same at step 1 on
  // vehicle 2.
  const int p1 = upgradePrice(2, kEngine, 1), p3 = upgradePrice(2, kEngine, 3);
  const Case cases[] = {
      {"enough coins for step 1", 2, kEngine, 1000, -99, UpgradeBuy::Bought, 1000 - p1, 1},
      {"exactly the price", 2, kEngine, p1, -99, UpgradeBuy::Bought, 0, 1},
      {"step 3 after step 2", 2, kEngine, 5000, 2, UpgradeBuy::Bought, 5000 - p3, 3},
      {"a coin short", 2, kEngine, p1 - 1, -99, UpgradeBuy::TooFewCoins, p1 - 1, -99},
      {"a negative balance", 2, kEngine, -500, -99, UpgradeBuy::TooFewCoins, -500, -99},
      {"the last step bought", 2, kEngine, INT_MAX, 3, UpgradeBuy::MaxStep, INT_MAX, 3},
      {"no drive on the light one", 1, kDrive, 5000, -99, UpgradeBuy::NotOffered, 5000, -99},
      {"a vehicle past the table", 4, kEngine, 5000, -99, UpgradeBuy::BadIndex, 5000, -99},
      {"a negative vehicle", -1, kEngine, 5000, -99, UpgradeBuy::BadIndex, 5000, -99},
      {"a kind past the table", 0, 4, 5000, -99, UpgradeBuy::BadIndex, 5000, -99},
      // An edited step outside 0 to 3 reads as none: the purchase is step 1 at its price.
      {"an edited step of 7", 2, kTyres, 5000, 7, UpgradeBuy::Bought, 5000 - p1, 1},
      {"an edited step of -2", 2, kTyres, 5000, -2, UpgradeBuy::Bought, 5000 - p1, 1},
      {"a vehicle not bought yet", 1, kEngine, 5000, -99, UpgradeBuy::NotOwned, 5000, -99},
      {"the free vehicle, never recorded", 0, kEngine, 5000, -99, UpgradeBuy::Bought,
       5000 - upgradePrice(0, kEngine, 1), 1},
      {"a huge balance", 3, kEngine, INT_MAX, -99, UpgradeBuy::Bought,
       INT_MAX - upgradePrice(3, kEngine, 1), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    auto store = PrefStore::open(dir.path());
    ASSERT_TRUE(store);
    store->setInt(keys::TotalCash, c.cash);
    // Every vehicle but the Ranger is owned.
    for (int i : {2, 3}) store->setInt(compositeKey(keys::VehicleBase, i), 1);
    // Rows such as vehicle -1 or kind 4 lie outside the tables and have no key to seed or read
    // back, so upgradeKey is called for indexes in range only.
    const bool keyed = c.vehicle >= 0 && c.vehicle < game::kVehicleCount && c.kind >= 0 &&
                       c.kind < game::kUpgradeKinds;
    if (keyed && c.stored != -99) store->setInt(upgradeKey(c.vehicle, c.kind), c.stored);
    // Taken after the seeding, so any difference later comes from buyUpgrade alone.
    const auto keysBefore = store->keys();
    EXPECT_EQ(buyUpgrade(*store, c.vehicle, c.kind), c.result);
    EXPECT_EQ(store->getInt(keys::TotalCash), c.cashAfter);
    if (keyed) {
      // The key itself must be missing here; a refusal that wrote a step of 0 would fail.
      if (c.storedAfter == -99) {
        EXPECT_FALSE(store->hasKey(upgradeKey(c.vehicle, c.kind)));
      } else {
        EXPECT_EQ(store->getInt(upgradeKey(c.vehicle, c.kind)), c.storedAfter);
      }
    }
    // A purchase is left out because a first step adds its key. For a refusal this catches a stray
    // key that the checks on the coins and the step would miss.
    if (c.result != UpgradeBuy::Bought) {
      EXPECT_EQ(store->keys(), keysBefore);
    }
  }
}

TEST(Upgrades, ASaveFromBeforeHasNoneAndOnlyStepsTheVehicleOffersCount) {
  testing::TempDir dir;
  auto store = PrefStore::open(dir.path());
  ASSERT_TRUE(store);
  store->setInt(keys::TotalCash, 12345);
  for (int i = 0; i < game::kVehicleCount; ++i)
    EXPECT_EQ(storedUpgrades(*store, i), UpgradeSteps{});
  // Of the three seeded steps only this one counts: 4 is above the last step, and 3 is in range
  // but of a kind this vehicle is not offered, which gives {2, 0, 0, 0}.
  store->setInt(upgradeKey(0, kEngine), 2);
  store->setInt(upgradeKey(0, kTyres), 4);  // an outside edit
  store->setInt(upgradeKey(0, kDrive), 3);  // the Scout has no drive upgrade
  EXPECT_EQ(storedUpgrades(*store, 0), (UpgradeSteps{2, 0, 0, 0}));
  // An index past the vehicles reads as no steps.
  EXPECT_EQ(storedUpgrades(*store, 99), UpgradeSteps{});
  // Written out as a literal because saves already hold this name: a changed key would lose the
  // steps stored under it.
  EXPECT_EQ(upgradeKey(3, static_cast<int>(Upgrade::Suspension)), "SuspensionUpgrade3");
}

TEST(Upgrades, EveryStepOfTheTableIsSoldDearerThanTheOneBefore) {
  long total = 0;
  for (int i = 0; i < game::kVehicleCount; ++i)
    for (int k = 0; k < game::kUpgradeKinds; ++k) {
      SCOPED_TRACE("vehicle " + std::to_string(i) + ", kind " + std::to_string(k));
      // Steps for sale run from 1 to kUpgradeSteps; the values just outside on both sides, and
      // kinds the vehicle is not offered, are priced -1.
      EXPECT_EQ(upgradePrice(i, k, 0), -1);
      EXPECT_EQ(upgradePrice(i, k, game::kUpgradeSteps + 1), -1);
      if (!game::upgradeOffered(i, k)) {
        EXPECT_EQ(upgradePrice(i, k, 1), -1);
        continue;
      }
      for (int s = 1; s <= game::kUpgradeSteps; ++s) {
        // Step 1 is compared with 0, so the first step can't be free either.
        EXPECT_GT(upgradePrice(i, k, s), s > 1 ? upgradePrice(i, k, s - 1) : 0);
        total += upgradePrice(i, k, s);
      }
    }
  // What the sheet sells in all (the campaign's sums are in the branch's notes).
  EXPECT_EQ(total, 20400);
}

// A rear-driven vehicle with the stock settings and a falling torque curve.
void stock(Vehicle& v) {
  // Starting from "rear" makes the switch to "all" visible when drive steps are applied.
  v.driveWheels = "rear";
  v.torqueCurve = {1.0f, 0.8f, 0.6f, 0.4f};
}

TEST(Upgrades, StepsScaleTheStockHandlingAndDriveMakesEveryWheelPull) {
  Vehicle base;
  stock(base);
  const game::VehicleUpgrades& u = game::kUpgrades[3];

  Vehicle none;
  stock(none);
  applyUpgrades(none, 3, {});
  EXPECT_EQ(none.engineForce, base.engineForce);
  EXPECT_EQ(none.frictionSlip, base.frictionSlip);
  // Without steps the list stays empty; it is not filled with neutral factors of 1.
  EXPECT_TRUE(none.surfaceGrip.empty());
  EXPECT_EQ(none.driveWheels, "rear");

  Vehicle up;
  stock(up);
  // The steps are engine 3, tyres 2, suspension 1 and drive 2. Steps count from 1 and the table's
  // arrays from 0, so step n uses entry n - 1: engine step 3 reads torque[2], suspension step 1
  // reads travel[0].
  applyUpgrades(up, 3, {3, 2, 1, 2});
  EXPECT_FLOAT_EQ(up.engineForce, base.engineForce * u.torque[2]);
  EXPECT_FLOAT_EQ(up.frictionSlip, base.frictionSlip * u.grip[1]);
  // Tyre steps fill in one factor per surface. This is an ASSERT because the lines below index
  // into the list.
  ASSERT_EQ(up.surfaceGrip.size(), static_cast<size_t>(kSurfaceCount));
  EXPECT_FLOAT_EQ(up.surfaceGrip[static_cast<size_t>(Surface::Mud)], u.softGrip[1]);
  EXPECT_FLOAT_EQ(up.surfaceGrip[static_cast<size_t>(Surface::Grass)], u.looseGrip[1]);
  // Rock is neither soft nor loose ground here, so its factor stays neutral.
  EXPECT_FLOAT_EQ(up.surfaceGrip[static_cast<size_t>(Surface::Rock)], 1.0f);
  EXPECT_FLOAT_EQ(up.suspensionTravel, base.suspensionTravel * u.travel[0]);
  EXPECT_FLOAT_EQ(up.suspensionCompression, base.suspensionCompression * u.damping[0]);
  EXPECT_FLOAT_EQ(up.suspensionRelaxation, base.suspensionRelaxation * u.damping[0]);
  EXPECT_EQ(up.driveWheels, "all");
  EXPECT_FLOAT_EQ(up.torqueCurve[1], 0.8f * u.pull[1]);
  EXPECT_FLOAT_EQ(up.torqueCurve[2], 0.6f) << "the top half of the curve stays as it was";

  Vehicle light;
  stock(light);
  // The steps are passed in directly, not through storedUpgrades, so applyUpgrades itself has to
  // ignore a kind the vehicle is not offered.
  applyUpgrades(light, 1, {0, 0, 0, 3});  // drive steps on a vehicle that has none
  EXPECT_EQ(light.driveWheels, "rear");
}

}  // namespace
}  // namespace vorn
