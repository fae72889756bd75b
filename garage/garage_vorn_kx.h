// The garage controller: the vehicle showroom, vehicle purchase, the body-texture, rim, flag and
// horn shops, and the garage half of the rewarded unlocks. One class, split over files by concern.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/game_table.h"
#include "engine/base/handle.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"

namespace vorn {

class SceneObject;
class SoundSource;
class TextLabel;
class Renderer;

class Garage_Vorn_Kx : public Component {
 public:
  // Class-wide state; inline so that the level can read the chosen vehicle on its own.
  inline static int _index = 0;  // the vehicle on show, and the one a level drives
  inline static Handle<Garage_Vorn_Kx> instance;

  // The pending reward ticket: an unlock code (core/reward_codes.h) or a coin amount, and which
  // kind of unlock it is for.
  inline static int rewardAmount = 0;
  inline static bool unLockTruck = false;
  inline static bool unlockTruckTexture = false;
  inline static bool unlockFlagTexture = false;
  inline static bool unlockRimTexture = false;
  inline static bool unlockHorn = false;
  // The rewarded-ad show the ticket was issued with (0: no ad was shown for it). An earned reward
  // redeems the ticket only when it comes from that show.
  inline static uint64_t rewardShow = 0;
  // Clears the level's double-reward ticket; installed by the reward dispatch, which sits above
  // the level (the garage cannot see it).
  inline static std::function<void()> clearLevelTicket;
  // The class-wide state kept besides the registered fields back as at start: the liveness
  // handle, the ticket's show and the private ticket item (the registry's reset calls it).
  static void resetUnlistedClassWide() {
    instance.reset();
    rewardShow = 0;
    ticketItem_ = 0;
  }

  // Showroom.
  std::vector<SceneObject*> Vehicle;
  std::vector<SceneObject*> VehiclePosition;
  std::vector<int> VehiclePrice;
  TextLabel* price = nullptr;
  SceneObject* lockImage = nullptr;
  SceneObject* buyButton = nullptr;
  SceneObject* WatchAdTruck = nullptr;
  SceneObject* WatchAdTruckP = nullptr;
  SceneObject* selectButton = nullptr;
  std::vector<SceneObject*> Panel;  // 0: not enough coins, 1: unlocked

  // Shop entry buttons, entry i for vehicle i.
  std::vector<SceneObject*> Rim_Buttons;
  std::vector<SceneObject*> Truck_Texture_Buttons;

  // Body-texture shops, family K for vehicle K - 1: a record per family, its fields named in the
  // scenes "Truck<K>Texture", "Truck<K>Mat" ... (the family table in garage_types.cpp).
  struct BodyPaintShop {
    std::vector<Texture*> textures;     // TruckKTexture
    Material* material = nullptr;       // TruckKMat
    std::vector<int> prices;            // TruckKTexturePrice
    TextLabel* priceText = nullptr;     // TruckKTexturePriceText
    std::vector<SceneObject*> buttons;  // TruckKTextureButton
    SceneObject* buy = nullptr;         // BuyTruckKTex
    SceneObject* watchAd = nullptr;     // WatchAdTruckKTexture
    SceneObject* watchAdP = nullptr;    // WatchAdTruckKTextureP
  };
  // Rim shops, family K for vehicle K - 1; the texture goes on material slot 1 of each renderer.
  struct RimShop {
    std::vector<Renderer*> renderers;   // RimKRend
    std::vector<Texture*> textures;     // LockRimKTexture
    std::vector<int> prices;            // RimKTexturePrice
    TextLabel* priceText = nullptr;     // RimKTexturePriceText
    std::vector<SceneObject*> buttons;  // RimKTextureButton
    SceneObject* buy = nullptr;         // BuyRimKTex
    SceneObject* watchAd = nullptr;     // WatchAdRimKTexture
    SceneObject* watchAdP = nullptr;    // WatchAdRimKTextureP
  };
  // Family 1 .. game::kBodyFamilies (kRimFamilies); another number is a programmer error.
  BodyPaintShop& bodyShop(int family);
  RimShop& rimShop(int family);

  // Flag shop (only FlagMat[0] is used).
  std::vector<Material*> FlagMat;
  std::vector<Texture*> FlagTexture;
  std::vector<Texture*> LockFlagTexture;
  std::vector<int> FlagTexturePrice;
  TextLabel* FlagTexturePriceText = nullptr;
  std::vector<SceneObject*> FlagTextureButton;
  SceneObject* BuyFlagTex = nullptr;
  SceneObject* WatchAdFlagTexture = nullptr;
  SceneObject* WatchAdFlagTextureP = nullptr;

  // Horn shop.
  std::vector<int> HornPrice;
  TextLabel* HornPriceText = nullptr;
  std::vector<SceneObject*> HornButton;
  SceneObject* BuyHornBtn = nullptr;
  SceneObject* WatchAdHorn = nullptr;
  SceneObject* WatchAdHornP = nullptr;

  // Played when coins pay for anything in the garage.
  SoundSource* PurchaseSound = nullptr;

  void start() override;

  // Showroom.
  void SetVehicle();
  void Left();
  void Right();
  void DisableAllVehicles();
  void VehicleReturnPosition();
  void Ok();
  void Back();

  // Purchase and selection.
  void Buy();
  void SelectVehicle();

  // The body-texture and rim shops' operations, for family `family` (1 up); the scenes call them
  // under the family's numbered names ("Truck2TextureLock", "BuyRim3Texture" ...).
  void truckTextureLock(int family, int TextureNo1);
  void truckTextureUnlock(int family, int TextureNo1);
  void buyTruckTexture(int family);
  void backFromTruckPanel(int family);
  void rimTextureLock(int family, int TextureNo1);
  void rimTextureUnlock(int family, int TextureNo);
  void buyRimTexture(int family);
  void backFromRimPanel(int family);

  // Flag and horn shops.
  void FlagTextureLock(int TextureNo);
  void FlagTextureUnlock(int TextureNo);
  void BuyFlagTexture();
  void BackFromFlagPanel();
  void HornLock(int HornNo);
  void HornUnlock(int HornNo);
  void BuyHornSound();

  // Rewarded unlocks: the ticket issue, and the second halves run by the reward dispatch.
  void RewardedInterstitialAd(int Reward);
  void RewardedVideo(int Reward);
  void UnlockTruckReward();
  void unlockTruckTextureReward(int family);  // "UnlockTruckTexture<K>Reward"
  void UnlockFlagTextureReward();
  void unlockRimTextureReward(int family);  // "UnlockRim<K>TextureReward"
  void UnlockHornReward();

  // Clears every pending ticket flag, the level's included (through clearLevelTicket).
  static void clearRewardTickets();
  // The store half of a garage grant whose screen is gone: the keys the second half of family
  // `code` (a garage rewardAmount) would write, for the item recorded when the ticket was issued.
  static void recordRewardWithoutScreen(int code);

 private:
  void placeVehicleOnStand();
  void showEntryButtons(int vehicle);
  void showPanel(size_t i, bool on);
  // Takes `cost` from "TotalCash" when the balance covers it; otherwise opens the
  // not-enough-coins panel and changes nothing. True when paid.
  bool payOrRefuse(int cost);
  void restoreOwnedMarks();

  void putRimTexture(const RimShop& s, int x);

  // The store writes of each grant, shared by the purchase, the second halves and the grants
  // whose screen is gone.
  static void recordVehicle(int i);
  static void recordRim(int n);
  static void recordFlag(int n);
  static void recordHorn(int n);

  // The item the current ticket is for, taken when it was issued: what a grant writes when the
  // garage that issued it has been unloaded since.
  inline static int ticketItem_ = 0;

  std::array<BodyPaintShop, game::kBodyFamilies> bodyShops_;
  std::array<RimShop, game::kRimFamilies> rimShops_;

  int LockTruckTextureIndex = 0;  // last body-texture preview of any family
  int LockRimTextureIndex = 0;    // last rim preview of any family
  int LockFlagTextureIndex = 0;
  int BuyHornIndex = 0;
};

}  // namespace vorn
