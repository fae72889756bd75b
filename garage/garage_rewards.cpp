// The garage's half of the rewarded unlocks: the watch-ad buttons issue a ticket and show the
// rewarded interstitial; when the ad is earned, the reward dispatch runs the family's second
// half here on the live garage.
#include <string>

#include "ads/ads_manager.h"
#include "core/prefs.h"
#include "core/reward_codes.h"
#include "core/save_keys.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "garage/garage_scene_ops.h"
#include "garage/garage_vorn_kx.h"

namespace vorn {

using garage::inRange;
using garage::setActive;

// Takes back whatever an earlier ad press left behind: the five unlock flags, the rewardShow value
// and the level's ticket. rewardAmount and ticketItem_ keep their old values until the next ticket
// overwrites them.
void Garage_Vorn_Kx::clearRewardTickets() {
  unLockTruck = false;
  unlockTruckTexture = false;
  unlockFlagTexture = false;
  unlockRimTexture = false;
  unlockHorn = false;
  rewardShow = 0;
  // The hook is optional, so it is tested before the call.
  if (clearLevelTicket) clearLevelTicket();
}

// Works in two stages: the button code is first turned into a local ticket, and only a recognised
// code then clears the old ticket, shows the ad and publishes the new one. For an unlock, `amount`
// is the unlock code; for a coin pack it is the number of coins. With _index 3 the vehicle button
// gives {&unLockTruck, unlock::Vehicle, 3}, while Coins500 gives {nullptr, 500, 0}.
void Garage_Vorn_Kx::RewardedInterstitialAd(int Reward) {
  struct Ticket {
    bool* flag;  // null for a coin pack
    int amount;
    int item;
  };
  namespace button = rewards::button;
  namespace unlock = rewards::unlock;
  // Families count from 1, so a result above 0 means the code belongs to a rim or body button, and
  // says which family.
  const int rimSet = rewards::familyOf(rewards::rimButton, rewards::kRimFamilies, Reward);
  const int paints = rewards::familyOf(rewards::bodyButton, rewards::kBodyFamilies, Reward);
  Ticket t{};
  if (Reward == button::Flag)
    t = {&unlockFlagTexture, unlock::Flag, LockFlagTextureIndex};
  else if (rimSet > 0)
    t = {&unlockRimTexture, rewards::rimUnlock(rimSet), LockRimTextureIndex};
  else if (Reward == button::Horn)
    t = {&unlockHorn, unlock::Horn, BuyHornIndex};
  else if (Reward == button::Coins500)
    t = {nullptr, 500, 0};
  else if (Reward == button::Coins1000)
    t = {nullptr, 1000, 0};
  else if (Reward == button::Coins1500)
    t = {nullptr, 1500, 0};
  else if (Reward == button::Vehicle)
    t = {&unLockTruck, unlock::Vehicle, _index};
  else if (paints > 0)
    t = {&unlockTruckTexture, rewards::bodyUnlock(paints), LockTruckTextureIndex};
  else
    return;  // not a ticket: no ad either
  // A ticket left by an ad closed before its reward must not ride on this ad's reward.
  clearRewardTickets();
  // This has to follow clearRewardTickets, which zeroes rewardShow and lowers the flag that is
  // about to be raised. Without an ads manager rewardShow stays 0.
  AdsManager* ads = AdsManager::instance.get();
  rewardShow = ads ? ads->showRewardedInterstitial() : 0;
  if (t.flag) *t.flag = true;
  rewardAmount = t.amount;
  ticketItem_ = t.item;
}

// Empty, but kVehicleHandlers takes its address so that the handler name can be bound.
void Garage_Vorn_Kx::RewardedVideo(int) {}

// Grants an unlock in the save store alone, touching no panel, button or scene list. `code` is an
// unlock code, the kind RewardedInterstitialAd puts in rewardAmount; one that matches no branch
// writes nothing.
void Garage_Vorn_Kx::recordRewardWithoutScreen(int code) {
  namespace unlock = rewards::unlock;
  // The vehicle comes before the item check because it is recorded by _index and does not use
  // ticketItem_.
  if (code == unlock::Vehicle) {
    recordVehicle(_index);
    return;
  }
  if (ticketItem_ < 0) {
    Log::warning("Garage_Vorn_Kx: reward ticket names item " + std::to_string(ticketItem_) +
                 "; nothing recorded");
    return;
  }
  // A paint is stored under its own family's key. The rim branch needs only to know that some
  // family matched, since recordRim uses keys shared by all of them.
  if (int paints = rewards::familyOf(rewards::bodyUnlock, rewards::kBodyFamilies, code))
    prefs().setInt(truckTextureKey(paints), ticketItem_);
  else if (code == unlock::Flag)
    recordFlag(ticketItem_);
  else if (rewards::familyOf(rewards::rimUnlock, rewards::kRimFamilies, code) > 0)
    recordRim(ticketItem_);
  else if (code == unlock::Horn)
    recordHorn(ticketItem_);
}

// All range checks come before the first write, so a bad index leaves both the save and the screen
// as they were. No coins are spent here.
void Garage_Vorn_Kx::UnlockTruckReward() {
  if (!inRange("UnlockTruckReward", "Vehicle", _index, Vehicle.size()) ||
      !inRange("UnlockTruckReward", "VehiclePrice", _index, VehiclePrice.size()) ||
      !inRange("UnlockTruckReward", "Panel", 1, Panel.size()))
    return;
  recordVehicle(_index);
  // Panel 0 is the one payOrRefuse opens when the coins fall short; the unlocked panel takes its
  // place.
  showPanel(1, true);
  showPanel(0, false);
  garage::setNumber(price, VehiclePrice[static_cast<size_t>(_index)]);
  setActive(lockImage, false);
  setActive(buyButton, false);
  setActive(WatchAdTruck, false);
  setActive(WatchAdTruckP, false);
  setActive(selectButton, true);
  setActive(Vehicle[static_cast<size_t>(_index)], true);
}

void Garage_Vorn_Kx::unlockTruckTextureReward(int family) {
  const BodyPaintShop& s = bodyShop(family);
  const int n = LockTruckTextureIndex;
  const std::string name = garage::numbered("UnlockTruckTexture#Reward", family);
  // The order matters: `||` stops at the first failure, so buttons[n] is read only once n is known
  // to be in range. canMark tests child 1, the same child putOwnedMark shows below.
  if (!inRange(name, garage::numbered("Truck#TextureButton", family), n, s.buttons.size()) ||
      !inRange(name, "Panel", 1, Panel.size()) ||
      !garage::canMark(name, s.buttons[static_cast<size_t>(n)], 1))
    return;
  setActive(s.buy, false);
  showPanel(1, true);
  showPanel(0, false);
  setActive(s.watchAd, false);
  setActive(s.watchAdP, false);
  prefs().setInt(truckTextureKey(family), n);  // body textures have no ownership key
  garage::putOwnedMark(s.buttons[static_cast<size_t>(n)], 1);
}

// Follows the paint reward's steps, but the mark is child 0 and recordRim stores ownership as well
// as the selection. LockRimTextureIndex is shared by all the families, so `family` must be the one
// whose rimTextureLock last set it.
void Garage_Vorn_Kx::unlockRimTextureReward(int family) {
  const RimShop& s = rimShop(family);
  const int n = LockRimTextureIndex;
  const std::string name = garage::numbered("UnlockRim#TextureReward", family);
  if (!inRange(name, garage::numbered("Rim#TextureButton", family), n, s.buttons.size()) ||
      !inRange(name, "Panel", 1, Panel.size()) ||
      !garage::canMark(name, s.buttons[static_cast<size_t>(n)], 0))
    return;
  setActive(s.buy, false);
  showPanel(1, true);
  showPanel(0, false);
  setActive(s.watchAd, false);
  setActive(s.watchAdP, false);
  recordRim(n);
  garage::putOwnedMark(s.buttons[static_cast<size_t>(n)], 0);
}

void Garage_Vorn_Kx::UnlockFlagTextureReward() {
  const int n = LockFlagTextureIndex;
  // The price list is checked too, because the last step reads it for the label.
  if (!inRange("UnlockFlagTextureReward", "FlagTextureButton", n, FlagTextureButton.size()) ||
      !inRange("UnlockFlagTextureReward", "FlagTexturePrice", n, FlagTexturePrice.size()) ||
      !inRange("UnlockFlagTextureReward", "Panel", 1, Panel.size()) ||
      !garage::canMark("UnlockFlagTextureReward", FlagTextureButton[static_cast<size_t>(n)], 1))
    return;
  setActive(BuyFlagTex, false);
  showPanel(1, true);
  showPanel(0, false);
  setActive(WatchAdFlagTexture, false);
  setActive(WatchAdFlagTextureP, false);
  recordFlag(n);
  garage::putOwnedMark(FlagTextureButton[static_cast<size_t>(n)], 1);
  garage::setNumber(FlagTexturePriceText, FlagTexturePrice[static_cast<size_t>(n)]);
}

// The item is BuyHornIndex as it stands when the reward arrives, not the ticketItem_ saved at the
// button press.
void Garage_Vorn_Kx::UnlockHornReward() {
  const int n = BuyHornIndex;
  if (!inRange("UnlockHornReward", "HornButton", n, HornButton.size()) ||
      !inRange("UnlockHornReward", "Panel", 1, Panel.size()) ||
      !garage::canMark("UnlockHornReward", HornButton[static_cast<size_t>(n)], 0))
    return;
  setActive(BuyHornBtn, false);
  showPanel(1, true);
  showPanel(0, false);
  setActive(WatchAdHorn, false);
  setActive(WatchAdHornP, false);
  recordHorn(n);
  garage::putOwnedMark(HornButton[static_cast<size_t>(n)], 0);
}

}  // namespace vorn
