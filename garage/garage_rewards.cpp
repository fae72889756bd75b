// The garage's half of the rewarded unlocks: the watch-ad buttons issue a ticket and show the
// rewarded interstitial; when the ad is earned, the reward dispatch runs the family's second
// half here on the live garage.
#include <array>
#include <string>

#include "ads/ads_manager.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "garage/garage_scene_ops.h"
#include "garage/garage_vorn_kx.h"

namespace vorn {

using garage::inRange;
using garage::setActive;

namespace {
constexpr std::array<std::string_view, 4> kBodyKeys = {keys::Truck1Texture, keys::Truck2Texture,
                                                       keys::Truck3Texture, keys::Truck4Texture};
}  // namespace

void Garage_Vorn_Kx::clearRewardTickets() {
  unLockTruck = false;
  unlockTruckTexture = false;
  unlockFlagTexture = false;
  unlockRimTexture = false;
  unlockHorn = false;
  rewardShow = 0;
  if (clearLevelTicket) clearLevelTicket();
}

void Garage_Vorn_Kx::RewardedInterstitialAd(int Reward) {
  struct Ticket {
    bool* flag;  // null for a coin pack
    int amount;
    int item;
  };
  Ticket t{};
  switch (Reward) {
    case 0:
      t = {&unlockFlagTexture, 6, LockFlagTextureIndex};
      break;
    case 1:
    case 2:
    case 3:
    case 4:
      t = {&unlockRimTexture, 6 + Reward, LockRimTextureIndex};
      break;
    case 5:
      t = {&unlockHorn, 11, BuyHornIndex};
      break;
    case 6:
      t = {nullptr, 500, 0};
      break;
    case 7:
      t = {nullptr, 1000, 0};
      break;
    case 8:
      t = {nullptr, 1500, 0};
      break;
    case 9:
      t = {&unLockTruck, 1, _index};
      break;
    case 10:
    case 11:
    case 12:
    case 13:
      t = {&unlockTruckTexture, Reward - 8, LockTruckTextureIndex};
      break;
    default:
      return;  // not a ticket: no ad either
  }
  // A ticket left by an ad closed before its reward must not ride on this ad's reward.
  clearRewardTickets();
  AdsManager* ads = AdsManager::instance.get();
  rewardShow = ads ? ads->showRewardedInterstitial() : 0;
  if (t.flag) *t.flag = true;
  rewardAmount = t.amount;
  ticketItem_ = t.item;
}

void Garage_Vorn_Kx::RewardedVideo(int) {}

void Garage_Vorn_Kx::recordRewardWithoutScreen(int code) {
  if (code == 1) {
    recordVehicle(_index);
    return;
  }
  if (ticketItem_ < 0) {
    Log::warning("Garage_Vorn_Kx: reward ticket names item " + std::to_string(ticketItem_) +
                 "; nothing recorded");
    return;
  }
  if (code >= 2 && code <= 5)
    prefs().setInt(kBodyKeys[static_cast<size_t>(code - 2)], ticketItem_);
  else if (code == 6)
    recordFlag(ticketItem_);
  else if (code >= 7 && code <= 10)
    recordRim(ticketItem_);
  else if (code == 11)
    recordHorn(ticketItem_);
}

void Garage_Vorn_Kx::UnlockTruckReward() {
  if (!inRange("UnlockTruckReward", "Vehicle", _index, Vehicle.size()) ||
      !inRange("UnlockTruckReward", "VehiclePrice", _index, VehiclePrice.size()) ||
      !inRange("UnlockTruckReward", "Panel", 1, Panel.size()))
    return;
  recordVehicle(_index);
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

void Garage_Vorn_Kx::unlockTruckTextureReward(const BodyShop& s) {
  const int n = LockTruckTextureIndex;
  const std::string name = garage::numbered("UnlockTruckTexture#Reward", s.number);
  if (!inRange(name, garage::numbered("Truck#TextureButton", s.number), n, s.buttons.size()) ||
      !inRange(name, "Panel", 1, Panel.size()) ||
      !garage::canMark(name, s.buttons[static_cast<size_t>(n)], 1))
    return;
  setActive(s.buy, false);
  showPanel(1, true);
  showPanel(0, false);
  setActive(s.watchAd, false);
  setActive(s.watchAdP, false);
  prefs().setInt(s.key, n);  // body textures have no ownership key
  garage::putOwnedMark(s.buttons[static_cast<size_t>(n)], 1);
}

void Garage_Vorn_Kx::unlockRimTextureReward(const RimShop& s) {
  const int n = LockRimTextureIndex;
  const std::string name = garage::numbered("UnlockRim#TextureReward", s.number);
  if (!inRange(name, garage::numbered("Rim#TextureButton", s.number), n, s.buttons.size()) ||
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

void Garage_Vorn_Kx::UnlockTruckTexture1Reward() {
  unlockTruckTextureReward(bodyShop(1));
}
void Garage_Vorn_Kx::UnlockTruckTexture2Reward() {
  unlockTruckTextureReward(bodyShop(2));
}
void Garage_Vorn_Kx::UnlockTruckTexture3Reward() {
  unlockTruckTextureReward(bodyShop(3));
}
void Garage_Vorn_Kx::UnlockTruckTexture4Reward() {
  unlockTruckTextureReward(bodyShop(4));
}
void Garage_Vorn_Kx::UnlockRim1TextureReward() {
  unlockRimTextureReward(rimShop(1));
}
void Garage_Vorn_Kx::UnlockRim2TextureReward() {
  unlockRimTextureReward(rimShop(2));
}
void Garage_Vorn_Kx::UnlockRim3TextureReward() {
  unlockRimTextureReward(rimShop(3));
}
void Garage_Vorn_Kx::UnlockRim4TextureReward() {
  unlockRimTextureReward(rimShop(4));
}

}  // namespace vorn
