// The garage's half of the rewarded unlocks: the watch-ad buttons issue a ticket and show the
// rewarded interstitial; when the ad is earned, the reward dispatch runs the family's second
// half here on the live garage.
#include <array>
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

namespace {
// Indexed by the unlock code minus BodyFirst, so the keys must stay in family order, and a new
// family needs its key added here.
constexpr std::array<std::string_view, rewards::kBodyFamilies> kBodyKeys = {
    keys::Truck1Texture, keys::Truck2Texture, keys::Truck3Texture, keys::Truck4Texture};
}  // namespace

// Drops the pending reward: the five flags, the code in rewardShow and, if its callback is set,
// the level's ticket. rewardAmount and ticketItem_ keep their old values until
// RewardedInterstitialAd writes the next ticket over them.
void Garage_Vorn_Kx::clearRewardTickets() {
  unLockTruck = false;
  unlockTruckTexture = false;
  unlockFlagTexture = false;
  unlockRimTexture = false;
  unlockHorn = false;
  rewardShow = 0;
  if (clearLevelTicket) clearLevelTicket();
}

// Turns a button code into a ticket and shows the ad. The ticket is worked out first, the old one
// cleared next and the new one written last; clearing any later would wipe the new flag and
// rewardShow.
void Garage_Vorn_Kx::RewardedInterstitialAd(int Reward) {
  struct Ticket {
    bool* flag;  // null for a coin pack
    // The number of coins for a coin pack, otherwise the unlock code that tells which reward to
    // run.
    int amount;
    int item;
  };
  namespace button = rewards::button;
  namespace unlock = rewards::unlock;
  // The upper end is excluded: with first 5 and count 4 it accepts 5 to 8.
  const auto within = [Reward](int first, int count) {
    return Reward >= first && Reward < first + count;
  };
  Ticket t{};
  // Within a family the offset carries over from button to unlock code: RimFirst + 2 among the
  // buttons becomes RimFirst + 2 among the unlocks. The item is the index remembered by the latest
  // preview, or the vehicle on show.
  if (Reward == button::Flag)
    t = {&unlockFlagTexture, unlock::Flag, LockFlagTextureIndex};
  else if (within(button::RimFirst, rewards::kRimFamilies))
    t = {&unlockRimTexture, unlock::RimFirst + (Reward - button::RimFirst), LockRimTextureIndex};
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
  else if (within(button::BodyFirst, rewards::kBodyFamilies))
    t = {&unlockTruckTexture, unlock::BodyFirst + (Reward - button::BodyFirst),
         LockTruckTextureIndex};
  else
    return;  // not a ticket: no ad either
  // A ticket left by an ad closed before its reward must not ride on this ad's reward.
  clearRewardTickets();
  AdsManager* ads = AdsManager::instance.get();
  // Without an ads manager rewardShow is 0, and the rest of the ticket is still written.
  rewardShow = ads ? ads->showRewardedInterstitial() : 0;
  if (t.flag) *t.flag = true;
  rewardAmount = t.amount;
  ticketItem_ = t.item;
}

void Garage_Vorn_Kx::RewardedVideo(int) {}

// Does only the storing part of a reward and touches no panel, button or price label itself. It
// uses the item noted when the ad button was pressed, not the current preview.
void Garage_Vorn_Kx::recordRewardWithoutScreen(int code) {
  namespace unlock = rewards::unlock;
  const auto within = [code](int first, int count) {
    return code >= first && code < first + count;
  };
  // A vehicle goes by _index and not by the ticket's item, so it is handled before the item is
  // checked.
  if (code == unlock::Vehicle) {
    recordVehicle(_index);
    return;
  }
  // A negative item cannot index a list, and storing it would leave the garage with a selection it
  // has to reject at its range checks.
  if (ticketItem_ < 0) {
    Log::warning("Garage_Vorn_Kx: reward ticket names item " + std::to_string(ticketItem_) +
                 "; nothing recorded");
    return;
  }
  // BodyFirst + 2, for example, takes kBodyKeys[2], the Truck3Texture key. A code that fits no
  // branch records nothing.
  if (within(unlock::BodyFirst, rewards::kBodyFamilies))
    prefs().setInt(kBodyKeys[static_cast<size_t>(code - unlock::BodyFirst)], ticketItem_);
  else if (code == unlock::Flag)
    recordFlag(ticketItem_);
  else if (within(unlock::RimFirst, rewards::kRimFamilies))
    recordRim(ticketItem_);
  else if (code == unlock::Horn)
    recordHorn(ticketItem_);
}

// Gives the vehicle on show without payment. The lists are checked before it is recorded, so
// ownership is not stored when the model, the price or the panel is lacking. Checking panel 1
// covers panel 0 as well.
void Garage_Vorn_Kx::UnlockTruckReward() {
  if (!inRange("UnlockTruckReward", "Vehicle", _index, Vehicle.size()) ||
      !inRange("UnlockTruckReward", "VehiclePrice", _index, VehiclePrice.size()) ||
      !inRange("UnlockTruckReward", "Panel", 1, Panel.size()))
    return;
  recordVehicle(_index);
  showPanel(1, true);
  // payOrRefuse opens panel 0 when coins are short, and the ad may have been started from there,
  // so it is closed once the item is given.
  showPanel(0, false);
  garage::setNumber(price, VehiclePrice[static_cast<size_t>(_index)]);
  setActive(lockImage, false);
  setActive(buyButton, false);
  setActive(WatchAdTruck, false);
  setActive(WatchAdTruckP, false);
  setActive(selectButton, true);
  setActive(Vehicle[static_cast<size_t>(_index)], true);
}

// The ad's counterpart of buyTruckTexture: it works on the same remembered index and puts up the
// same mark, but takes no coins. Panel is checked too, since this path opens panel 1; the prices
// are not, as the label is left alone.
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

// Follows the same steps for a rim, but stores through recordRim instead of writing the family's
// key here.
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

// The price list is checked although nothing is paid, because the label is written at the end.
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

// Gives the horn last chosen with HornLock. HornPrice is not checked, since this path does not
// write the price label.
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

// These entry points only fix the family. The item is the one remembered at the moment of the
// call, so a preview made in between would change what is given.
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
// The rim rewards work the same way, with LockRimTextureIndex as the remembered item.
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
