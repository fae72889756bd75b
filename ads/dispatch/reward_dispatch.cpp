#include "ads/dispatch/reward_dispatch.h"

#include <string>

#include "ads/ads_manager.h"
#include "core/coins.h"
#include "core/prefs.h"
#include "core/reward_codes.h"
#include "core/save_keys.h"
#include "engine/base/log.h"
#include "engine/ui/widgets.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "garage/garage_vorn_kx.h"

namespace vorn {

namespace {

using Garage = Garage_Vorn_Kx;
using Level = GamePlay_Vorn_Kx;

constexpr int kDoubleReward = rewards::level::DoubleRewardTicket;

// The level's double reward. True when coins were credited.
bool grantDoubleReward(uint64_t show) {
  if (!Level::unLock2XReward || Level::rewardShow != show) return false;
  Level::unLock2XReward = false;
  Level::rewardShow = 0;
  if (Level::check != kDoubleReward) return false;
  Log::info("LLLL");
  PrefStore& store = prefs();
  store.setInt(keys::TotalCash, addCoins(store.getInt(keys::TotalCash), Level::rewardAmounts));
  store.setInt(keys::LevelCash, addCoins(store.getInt(keys::LevelCash), Level::rewardAmounts));
  // The labels belong to the level that issued the ticket; once it is unloaded only the store
  // keeps the credit.
  if (Level* level = Level::instance.get()) {
    const std::vector<TextLabel*>& labels = level->TotalCoins;
    if (labels.size() < 2) {
      Log::warning("GamePlay_Vorn_Kx.TotalCoins has " + std::to_string(labels.size()) +
                   " entries; the double-reward labels need 2");
    } else {
      if (labels[0]) labels[0]->text = std::to_string(store.getInt(keys::LevelCash));
      if (labels[1]) labels[1]->text = std::to_string(store.getInt(keys::TotalCash));
    }
  }
  return true;
}

// The second half of a family's member (from 1) on the live garage.
using SecondHalf = void (*)(Garage& garage, int member);
// Which member of a family an unlock code names (from 1), or 0.
using MemberOf = int (*)(int code);

// One garage family: its flag gates it, the code picks the member, whose second half runs on the
// live garage; without a live garage only the store keys are written. True when the code named a
// member.
bool grantGarage(bool& flag, MemberOf memberOf, SecondHalf half) {
  if (!flag) return false;
  flag = false;
  const int code = Garage::rewardAmount;
  const int member = memberOf(code);
  if (member == 0) return false;
  if (Garage* garage = Garage::instance.get()) {
    half(*garage, member);
  } else {
    Garage::recordRewardWithoutScreen(code);
  }
  return true;
}

}  // namespace

void dispatchEarnedReward(uint64_t show) {
  // A show of 0 is no show: a ticket issued while no ad could be shown is never redeemed.
  if (show == 0) return;
  bool granted = grantDoubleReward(show);
  // The garage ticket belongs to another show (or none is pending): nothing of it is granted,
  // not even its coin amount, and it is left as it stands.
  if (Garage::rewardShow != show) return;
  Garage::rewardShow = 0;
  // Every step runs, each on its own flag, in this order; the coin pack only when none granted.
  namespace unlock = rewards::unlock;
  granted |= grantGarage(
      Garage::unLockTruck, [](int code) { return code == unlock::Vehicle ? 1 : 0; },
      [](Garage& g, int) { g.UnlockTruckReward(); });
  granted |= grantGarage(
      Garage::unlockFlagTexture, [](int code) { return code == unlock::Flag ? 1 : 0; },
      [](Garage& g, int) { g.UnlockFlagTextureReward(); });
  granted |= grantGarage(
      Garage::unlockRimTexture,
      [](int code) { return rewards::familyOf(rewards::rimUnlock, rewards::kRimFamilies, code); },
      [](Garage& g, int set) { g.unlockRimTextureReward(set); });
  granted |= grantGarage(
      Garage::unlockHorn, [](int code) { return code == unlock::Horn ? 1 : 0; },
      [](Garage& g, int) { g.UnlockHornReward(); });
  granted |= grantGarage(
      Garage::unlockTruckTexture,
      [](int code) { return rewards::familyOf(rewards::bodyUnlock, rewards::kBodyFamilies, code); },
      [](Garage& g, int family) { g.unlockTruckTextureReward(family); });
  if (!granted) {
    prefs().setInt(keys::TotalCash,
                   addCoins(prefs().getInt(keys::TotalCash), Garage::rewardAmount));
    Log::info("kkk");
  }
}

void installRewardDispatch() {
  AdsManager::rewardDispatch = dispatchEarnedReward;
  Garage::clearLevelTicket = [] {
    Level::unLock2XReward = false;
    Level::rewardShow = 0;
  };
}

}  // namespace vorn
