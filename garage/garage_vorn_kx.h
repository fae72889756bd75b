// The garage controller: the vehicle showroom, vehicle purchase, the body-texture, rim, flag and
// horn shops, and the garage half of the rewarded unlocks. One class, split over files by concern.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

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

  // Body-texture shops, family K for vehicle K-1.
  std::vector<Texture*> Truck1Texture, Truck2Texture, Truck3Texture, Truck4Texture;
  Material *Truck1Mat = nullptr, *Truck2Mat = nullptr, *Truck3Mat = nullptr, *Truck4Mat = nullptr;
  std::vector<int> Truck1TexturePrice, Truck2TexturePrice, Truck3TexturePrice, Truck4TexturePrice;
  TextLabel *Truck1TexturePriceText = nullptr, *Truck2TexturePriceText = nullptr,
            *Truck3TexturePriceText = nullptr, *Truck4TexturePriceText = nullptr;
  std::vector<SceneObject*> Truck1TextureButton, Truck2TextureButton, Truck3TextureButton,
      Truck4TextureButton;
  SceneObject *BuyTruck1Tex = nullptr, *BuyTruck2Tex = nullptr, *BuyTruck3Tex = nullptr,
              *BuyTruck4Tex = nullptr;
  SceneObject *WatchAdTruck1Texture = nullptr, *WatchAdTruck2Texture = nullptr,
              *WatchAdTruck3Texture = nullptr, *WatchAdTruck4Texture = nullptr;
  SceneObject *WatchAdTruck1TextureP = nullptr, *WatchAdTruck2TextureP = nullptr,
              *WatchAdTruck3TextureP = nullptr, *WatchAdTruck4TextureP = nullptr;

  // Rim shops, family K for vehicle K-1; the texture goes on material slot 1 of each renderer.
  std::vector<Renderer*> Rim1Rend, Rim2Rend, Rim3Rend, Rim4Rend;
  std::vector<Texture*> LockRim1Texture, LockRim2Texture, LockRim3Texture, LockRim4Texture;
  std::vector<int> Rim1TexturePrice, Rim2TexturePrice, Rim3TexturePrice, Rim4TexturePrice;
  TextLabel *Rim1TexturePriceText = nullptr, *Rim2TexturePriceText = nullptr,
            *Rim3TexturePriceText = nullptr, *Rim4TexturePriceText = nullptr;
  std::vector<SceneObject*> Rim1TextureButton, Rim2TextureButton, Rim3TextureButton,
      Rim4TextureButton;
  SceneObject *BuyRim1Tex = nullptr, *BuyRim2Tex = nullptr, *BuyRim3Tex = nullptr,
              *BuyRim4Tex = nullptr;
  SceneObject *WatchAdRim1Texture = nullptr, *WatchAdRim2Texture = nullptr,
              *WatchAdRim3Texture = nullptr, *WatchAdRim4Texture = nullptr;
  SceneObject *WatchAdRim1TextureP = nullptr, *WatchAdRim2TextureP = nullptr,
              *WatchAdRim3TextureP = nullptr, *WatchAdRim4TextureP = nullptr;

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

  // Body-texture shops.
  void Truck1TextureLock(int TextureNo1);
  void Truck2TextureLock(int TextureNo1);
  void Truck3TextureLock(int TextureNo1);
  void Truck4TextureLock(int TextureNo1);
  void Truck1TextureUnlock(int TextureNo1);
  void Truck2TextureUnlock(int TextureNo1);
  void Truck3TextureUnlock(int TextureNo1);
  void Truck4TextureUnlock(int TextureNo1);
  void BuyTruck1Texture();
  void BuyTruck2Texture();
  void BuyTruck3Texture();
  void BuyTruck4Texture();
  void BackFromTruck1Panel();
  void BackFromTruck2Panel();
  void BackFromTruck3Panel();
  void BackFromTruck4Panel();

  // Rim shops.
  void Rim1TextureLock(int TextureNo1);
  void Rim2TextureLock(int TextureNo1);
  void Rim3TextureLock(int TextureNo1);
  void Rim4TextureLock(int TextureNo1);
  void Rim1TextureUnlock(int TextureNo);
  void Rim2TextureUnlock(int TextureNo);
  void Rim3TextureUnlock(int TextureNo);
  void Rim4TextureUnlock(int TextureNo);
  void BuyRim1Texture();
  void BuyRim2Texture();
  void BuyRim3Texture();
  void BuyRim4Texture();
  void BackFromRim1Panel();
  void BackFromRim2Panel();
  void BackFromRim3Panel();
  void BackFromRim4Panel();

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
  void UnlockTruckTexture1Reward();
  void UnlockTruckTexture2Reward();
  void UnlockTruckTexture3Reward();
  void UnlockTruckTexture4Reward();
  void UnlockFlagTextureReward();
  void UnlockRim1TextureReward();
  void UnlockRim2TextureReward();
  void UnlockRim3TextureReward();
  void UnlockRim4TextureReward();
  void UnlockHornReward();

  // Clears every pending ticket flag, the level's included (through clearLevelTicket).
  static void clearRewardTickets();
  // The store half of a garage grant whose screen is gone: the keys the second half of family
  // `code` (a garage rewardAmount) would write, for the item recorded when the ticket was issued.
  static void recordRewardWithoutScreen(int code);

 private:
  // One body-texture family's scene data, by reference, so the four families share one body.
  struct BodyShop {
    int number;  // 1..4
    std::vector<Texture*>& textures;
    Material*& material;
    std::vector<int>& prices;
    TextLabel*& priceText;
    std::vector<SceneObject*>& buttons;
    SceneObject*& buy;
    SceneObject*& watchAd;
    SceneObject*& watchAdP;
    std::string_view key;
  };
  struct RimShop {
    int number;  // 1..4
    std::vector<Renderer*>& renderers;
    std::vector<Texture*>& textures;
    std::vector<int>& prices;
    TextLabel*& priceText;
    std::vector<SceneObject*>& buttons;
    SceneObject*& buy;
    SceneObject*& watchAd;
    SceneObject*& watchAdP;
  };
  BodyShop bodyShop(int number);
  RimShop rimShop(int number);

  void placeVehicleOnStand();
  void showEntryButtons(int vehicle);
  void showPanel(size_t i, bool on);
  // Takes `cost` from "TotalCash" when the balance covers it; otherwise opens the
  // not-enough-coins panel and changes nothing. True when paid.
  bool payOrRefuse(int cost);
  void restoreOwnedMarks();

  void truckTextureLock(const BodyShop& s, int n);
  void truckTextureUnlock(const BodyShop& s, int t);
  void buyTruckTexture(const BodyShop& s);
  void backFromTruckPanel(const BodyShop& s);
  void unlockTruckTextureReward(const BodyShop& s);

  void putRimTexture(const RimShop& s, int x);
  void rimTextureLock(const RimShop& s, int n);
  void rimTextureUnlock(const RimShop& s, int n);
  void buyRimTexture(const RimShop& s);
  void backFromRimPanel(const RimShop& s);
  void unlockRimTextureReward(const RimShop& s);

  // The store writes of each grant, shared by the purchase, the second halves and the grants
  // whose screen is gone.
  static void recordVehicle(int i);
  static void recordRim(int n);
  static void recordFlag(int n);
  static void recordHorn(int n);

  // The item the current ticket is for, taken when it was issued: what a grant writes when the
  // garage that issued it has been unloaded since.
  inline static int ticketItem_ = 0;

  int LockTruckTextureIndex = 0;  // last body-texture preview of any family
  int LockRimTextureIndex = 0;    // last rim preview of any family
  int LockFlagTextureIndex = 0;
  int BuyHornIndex = 0;
};

}  // namespace vorn
