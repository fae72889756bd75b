#include "ads/dispatch/reward_dispatch.h"

#include <iterator>
#include <span>
#include <string>

#include "ads/ads_manager.h"
#include "core/coins.h"
#include "core/prefs.h"
#include "core/reward_codes.h"
#include "core/save_keys.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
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
    if (level->DoubleRewardButton) level->DoubleRewardButton->setActive(false);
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

using SecondHalf = void (Garage::*)();

// One garage family: its flag gates it, the code picks the member, whose second half runs on the
// live garage; without a live garage only the store keys are written. `members` holds the second
// halves of codes first, first + 1, ... True when the code named a member.
bool grantGarage(bool& flag, int first, std::span<const SecondHalf> members) {
  if (!flag) return false;
  flag = false;
  const int code = Garage::rewardAmount;
  if (code < first || code - first >= static_cast<int>(members.size())) return false;
  if (Garage* garage = Garage::instance.get()) {
    (garage->*members[static_cast<size_t>(code - first)])();
  } else {
    Garage::recordRewardWithoutScreen(code);
  }
  return true;
}

}  // namespace

void dispatchEarnedReward(uint64_t show) {
  static constexpr SecondHalf truck[] = {&Garage::UnlockTruckReward};
  static constexpr SecondHalf flag[] = {&Garage::UnlockFlagTextureReward};
  static constexpr SecondHalf rims[] = {
      &Garage::UnlockRim1TextureReward, &Garage::UnlockRim2TextureReward,
      &Garage::UnlockRim3TextureReward, &Garage::UnlockRim4TextureReward};
  static constexpr SecondHalf horn[] = {&Garage::UnlockHornReward};
  static constexpr SecondHalf bodies[] = {
      &Garage::UnlockTruckTexture1Reward, &Garage::UnlockTruckTexture2Reward,
      &Garage::UnlockTruckTexture3Reward, &Garage::UnlockTruckTexture4Reward};
  static_assert(
      std::size(rims) == rewards::kRimFamilies && std::size(bodies) == rewards::kBodyFamilies,
      "every code of a family needs its second half");

  // A show of 0 is no show: a ticket issued while no ad could be shown is never redeemed.
  if (show == 0) return;
  bool granted = grantDoubleReward(show);
  // The garage ticket belongs to another show (or none is pending): nothing of it is granted,
  // not even its coin amount, and it is left as it stands.
  if (Garage::rewardShow != show) return;
  Garage::rewardShow = 0;
  // Every step runs, each on its own flag, in this order; the coin pack only when none granted.
  namespace unlock = rewards::unlock;
  granted |= grantGarage(Garage::unLockTruck, unlock::Vehicle, truck);
  granted |= grantGarage(Garage::unlockFlagTexture, unlock::Flag, flag);
  granted |= grantGarage(Garage::unlockRimTexture, unlock::RimFirst, rims);
  granted |= grantGarage(Garage::unlockHorn, unlock::Horn, horn);
  granted |= grantGarage(Garage::unlockTruckTexture, unlock::BodyFirst, bodies);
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
