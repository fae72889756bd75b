/*
 * Reads, sells and applies upgrades, whose bought steps are kept in the save store as one integer
 * per vehicle and kind. Buying starts from the same checked reading as display, so a stored value
 * read as step 0 is followed by step 1 at its price. Applying multiplies the vehicle's settings in
 * place, so it must run once on stock values: a second run would compound the factors.
 */
#include "core/upgrades.h"

#include "core/coins.h"
#include "core/save_keys.h"
#include "engine/base/log.h"
#include "engine/physics/vehicle.h"
#include "engine/store/pref_store.h"

namespace vorn {
namespace {

using game::kUpgradeKinds;
using game::kUpgradeSteps;
using game::Upgrade;

// In Upgrade order, as upgradeKey indexes it by kind; another order would read one kind's bought
// steps as another's.
constexpr std::array<std::string_view, kUpgradeKinds> kKeyBases{
    keys::EngineUpgradeBase, keys::TyresUpgradeBase, keys::SuspensionUpgradeBase,
    keys::DriveUpgradeBase};

bool inTable(int vehicle, int kind) {
  return vehicle >= 0 && vehicle < game::kVehicleCount && kind >= 0 && kind < kUpgradeKinds;
}

// Both indexes must already be in the table: they form the key and pick the names for the
// warnings.
int storedStep(const PrefStore& store, int vehicle, int kind, bool warn = true) {
  const std::string key = upgradeKey(vehicle, kind);
  const int v = store.getInt(key);
  // Comes before the offer test so that a kind the vehicle lacks gives no warning while nothing is
  // stored for it.
  if (v == 0) return 0;
  if (!game::upgradeOffered(vehicle, kind)) {
    if (warn)
      Log::warning("upgrades: " + key + " holds " + std::to_string(v) + ", but " +
                   std::string(game::kVehicles[static_cast<size_t>(vehicle)].name) + " has no " +
                   std::string(game::kUpgradeNames[static_cast<size_t>(kind)]) +
                   " upgrade: read as none");
    return 0;
  }
  if (v < 0 || v > kUpgradeSteps) {
    if (warn)
      Log::warning("upgrades: " + key + " holds " + std::to_string(v) + ", not a step of 0 to " +
                   std::to_string(kUpgradeSteps) + ": read as no upgrade");
    return 0;
  }
  return v;
}

// Factor of step `s` (0: none).
float at(const game::StepFactors& f, int s) {
  // Step 2 of Scout's torque is f[1], 1.20. Step 0 or one out of range gives 1, which leaves the
  // multiplied setting as it was.
  return s >= 1 && s <= kUpgradeSteps ? f[static_cast<size_t>(s - 1)] : 1.0f;
}

}  // namespace

std::string upgradeKey(int vehicle, int kind) {
  return compositeKey(kKeyBases.at(static_cast<size_t>(kind)), vehicle);
}

UpgradeSteps storedUpgrades(const PrefStore& store, int vehicle, bool warn) {
  UpgradeSteps steps{};
  if (vehicle < 0 || vehicle >= game::kVehicleCount) return steps;
  for (int k = 0; k < kUpgradeKinds; ++k)
    steps[static_cast<size_t>(k)] = storedStep(store, vehicle, k, warn);
  return steps;
}

int upgradePrice(int vehicle, int kind, int step) {
  // The table has zeros for a kind not offered, so returning -1 keeps it from looking like a free
  // step. Hauler's drive (vehicle 2, kind 3) at step 2 costs 500.
  if (!game::upgradeOffered(vehicle, kind) || step < 1 || step > kUpgradeSteps) return -1;
  return game::kUpgrades[static_cast<size_t>(vehicle)]
      .price[static_cast<size_t>(kind)][static_cast<size_t>(step - 1)];
}

UpgradeBuy buyUpgrade(PrefStore& store, int vehicle, int kind) {
  // Tested apart from upgradeOffered, which returns false both for a bad index and for a missing
  // drive upgrade and so cannot tell BadIndex from NotOffered.
  if (!inTable(vehicle, kind)) {
    Log::warning("upgrades: no upgrade " + std::to_string(kind) + " of vehicle " +
                 std::to_string(vehicle) + " (vehicles 0 to " +
                 std::to_string(game::kVehicleCount - 1) + ", kinds 0 to " +
                 std::to_string(kUpgradeKinds - 1) + "): nothing bought");
    return UpgradeBuy::BadIndex;
  }
  if (!game::upgradeOffered(vehicle, kind)) return UpgradeBuy::NotOffered;
  if (!ownsVehicle(store, vehicle)) return UpgradeBuy::NotOwned;
  const int step = storedStep(store, vehicle, kind);
  if (step >= kUpgradeSteps) return UpgradeBuy::MaxStep;
  // `step` is 0 to 2 here, so step + 1 is one on sale and the price cannot be -1.
  const int price = upgradePrice(vehicle, kind, step + 1);
  const int balance = store.getInt(keys::TotalCash);
  if (!canAfford(balance, price)) return UpgradeBuy::TooFewCoins;
  // The step first: a purchase cut short between the two writes has cost nothing.
  store.setInt(upgradeKey(vehicle, kind), step + 1);
  store.setInt(keys::TotalCash, spendCoins(balance, price));
  return UpgradeBuy::Bought;
}

bool ownsVehicle(const PrefStore& store, int vehicle) {
  if (vehicle < 0 || vehicle >= game::kVehicleCount) return false;
  // Only a stored 1 counts as owned; the first vehicle needs no key.
  return vehicle == 0 || store.getInt(compositeKey(keys::VehicleBase, vehicle)) == 1;
}

void applyUpgrades(Vehicle& v, int vehicle, const UpgradeSteps& steps) {
  if (vehicle < 0 || vehicle >= game::kVehicleCount) return;
  const game::VehicleUpgrades& u = game::kUpgrades[static_cast<size_t>(vehicle)];
  const int engine = steps[static_cast<size_t>(Upgrade::Engine)];
  const int tyres = steps[static_cast<size_t>(Upgrade::Tyres)];
  const int suspension = steps[static_cast<size_t>(Upgrade::Suspension)];
  // Steps passed in for a vehicle without the drive upgrade are ignored, even if the caller did
  // not get them from storedUpgrades.
  const int drive = u.drive ? steps[static_cast<size_t>(Upgrade::Drive)] : 0;

  v.engineForce *= at(u.torque, engine);

  v.frictionSlip *= at(u.grip, tyres);
  // The resize keeps the factors already set and fills missing ones with 1, so the indexes below
  // are in range. Without a tyre step the list is left untouched.
  if (tyres > 0) {
    // By Surface: dirt, gravel, mud, water, grass, rock.
    v.surfaceGrip.resize(kSurfaceCount, 1.0f);
    // These come on top of frictionSlip: Titan at step 3 has 1.12 from grip and 1.30 from
    // softGrip, together 1.456 times stock in mud.
    const float loose = at(u.looseGrip, tyres), soft = at(u.softGrip, tyres);
    v.surfaceGrip[static_cast<size_t>(Surface::Gravel)] *= loose;
    v.surfaceGrip[static_cast<size_t>(Surface::Grass)] *= loose;
    v.surfaceGrip[static_cast<size_t>(Surface::Mud)] *= soft;
    v.surfaceGrip[static_cast<size_t>(Surface::Water)] *= soft;
  }

  v.suspensionTravel *= at(u.travel, suspension);
  v.suspensionCompression *= at(u.damping, suspension);
  v.suspensionRelaxation *= at(u.damping, suspension);

  if (drive > 0) {
    v.driveWheels = "all";
    // More pull from a standstill up to half the top speed, where mud and climbs are won.
    if (v.torqueCurve.empty()) v.torqueCurve = {1, 1, 1};
    // Rounds up, so the middle point of an odd count is raised too. Three points give 2: a flat
    // {1, 1, 1} on Hauler at drive step 2 becomes {1.16, 1.16, 1}.
    const size_t half = (v.torqueCurve.size() + 1) / 2;
    for (size_t i = 0; i < half; ++i) v.torqueCurve[i] *= at(u.pull, drive);
  }
}

}  // namespace vorn
