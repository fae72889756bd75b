// The body-texture shops, one family per vehicle. Each family's operations are thin entry points
// over one shared body; a family differs only in its scene lists and its store key.
#include <cassert>

#include "core/coins.h"
#include "core/game_table.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/scene/scene_object.h"
#include "garage/garage_scene_ops.h"
#include "garage/garage_vorn_kx.h"

namespace vorn {

using garage::inRange;
using garage::numbered;
using garage::setActive;
using garage::setMainTexture;

// The component holds four families' lists (Truck1Texture .. Truck4Texture): a vehicle added to the
// game table needs its family's fields and case here.
static_assert(game::kBodyFamilies == 4, "one body-shop case per family of the game table");

// Gathers one family's lists, buttons and store key, so that the shared bodies below need not name
// a family's fields. The values must stay in the order of BodyShop's members. The number must be 1
// to 4: the default case serves family 4 and asserts it.
Garage_Vorn_Kx::BodyShop Garage_Vorn_Kx::bodyShop(int number) {
  switch (number) {
    case 1:
      return {1,
              Truck1Texture,
              Truck1Mat,
              Truck1TexturePrice,
              Truck1TexturePriceText,
              Truck1TextureButton,
              BuyTruck1Tex,
              WatchAdTruck1Texture,
              WatchAdTruck1TextureP,
              keys::Truck1Texture};
    case 2:
      return {2,
              Truck2Texture,
              Truck2Mat,
              Truck2TexturePrice,
              Truck2TexturePriceText,
              Truck2TextureButton,
              BuyTruck2Tex,
              WatchAdTruck2Texture,
              WatchAdTruck2TextureP,
              keys::Truck2Texture};
    case 3:
      return {3,
              Truck3Texture,
              Truck3Mat,
              Truck3TexturePrice,
              Truck3TexturePriceText,
              Truck3TextureButton,
              BuyTruck3Tex,
              WatchAdTruck3Texture,
              WatchAdTruck3TextureP,
              keys::Truck3Texture};
    default:
      assert(number == 4 && "bodyShop: families are numbered 1 to 4");
      return {4,
              Truck4Texture,
              Truck4Mat,
              Truck4TexturePrice,
              Truck4TexturePriceText,
              Truck4TextureButton,
              BuyTruck4Tex,
              WatchAdTruck4Texture,
              WatchAdTruck4TextureP,
              keys::Truck4Texture};
  }
}

// Previews entry n: paints its texture on the material, shows its price with the buy and ad
// buttons, and remembers n for a purchase or an ad reward. No key is written, so
// backFromTruckPanel can put the stored texture back.
void Garage_Vorn_Kx::truckTextureLock(const BodyShop& s, int n) {
  // The preview shows the texture one above its button's index (the list starts with the
  // vehicle's plain paint).
  const std::string name = numbered("Truck#TextureLock", s.number);
  // Both lists are checked before anything changes, so a bad index leaves the panel as it was.
  // With n = 2 the price is entry 2 and the texture entry 3, which takes three prices and four
  // textures.
  if (!inRange(name, numbered("Truck#TexturePrice", s.number), n, s.prices.size()) ||
      !inRange(name, numbered("Truck#Texture", s.number), n + 1, s.textures.size()))
    return;
  setActive(s.buy, true);
  setActive(s.watchAd, true);
  setActive(s.watchAdP, true);
  setMainTexture(s.material, s.textures[static_cast<size_t>(n) + 1]);
  // One index serves all four families and belongs to the latest preview, so buyTruckTexture must
  // be given the family that preview was for.
  LockTruckTextureIndex = n;
  garage::setNumber(s.priceText, s.prices[static_cast<size_t>(n)]);
}

// Buys the entry remembered by the last lock call. The price, the button and the place for its
// mark are checked before the payment, so no coins go for an item that cannot be marked.
void Garage_Vorn_Kx::buyTruckTexture(const BodyShop& s) {
  const int n = LockTruckTextureIndex;
  const std::string name = numbered("BuyTruck#Texture", s.number);
  if (!inRange(name, numbered("Truck#TexturePrice", s.number), n, s.prices.size()) ||
      !inRange(name, numbered("Truck#TextureButton", s.number), n, s.buttons.size()) ||
      !garage::canMark(name, s.buttons[static_cast<size_t>(n)], 1))
    return;
  // On success the coins are already taken and the sound played. On refusal payOrRefuse has opened
  // panel 0, and returning here leaves the store, the buy button and the marks as they were.
  if (!payOrRefuse(s.prices[static_cast<size_t>(n)])) return;
  setActive(s.buy, false);
  prefs().setInt(s.key, n);
  garage::putOwnedMark(s.buttons[static_cast<size_t>(n)], 1);
}

// Puts texture t on the vehicle and stores it under the family's key. Here t indexes the texture
// list directly, while truckTextureLock adds one to its argument.
void Garage_Vorn_Kx::truckTextureUnlock(const BodyShop& s, int t) {
  const std::string name = numbered("Truck#TextureUnlock", s.number);
  if (!inRange(name, numbered("Truck#Texture", s.number), t, s.textures.size())) return;
  // The label shows the price of the entry before t, t = 0 taking the third.
  const int priceEntry = t == 0 ? 2 : (t <= 2 ? t - 1 : -1);
  // So t = 1 shows price 0, t = 2 shows price 1 and t = 0 shows price 2. From t = 3 on the entry
  // is -1: the price list is not checked and the label keeps its text. The check comes before the
  // material changes, so a price list that is too short stops the whole selection.
  if (priceEntry >= 0 &&
      !inRange(name, numbered("Truck#TexturePrice", s.number), priceEntry, s.prices.size()))
    return;
  setMainTexture(s.material, s.textures[static_cast<size_t>(t)]);
  if (priceEntry >= 0) garage::setNumber(s.priceText, s.prices[static_cast<size_t>(priceEntry)]);
  setActive(s.buy, false);
  setActive(s.watchAd, false);
  setActive(s.watchAdP, false);
  prefs().setInt(s.key, t);
}

// Ends a preview by painting the texture stored under the family's key again. The index comes from
// the store, so it is checked like an argument; one outside the list leaves the material as it is.
void Garage_Vorn_Kx::backFromTruckPanel(const BodyShop& s) {
  const int stored = prefs().getInt(s.key);
  if (!inRange(numbered("BackFromTruck#Panel", s.number), numbered("Truck#Texture", s.number),
               stored, s.textures.size()))
    return;
  setMainTexture(s.material, s.textures[static_cast<size_t>(stored)]);
}

// The entry points fix the family and pass their argument on. For the lock calls it is a price
// index, so 0 previews texture 1.
void Garage_Vorn_Kx::Truck1TextureLock(int TextureNo1) {
  truckTextureLock(bodyShop(1), TextureNo1);
}
void Garage_Vorn_Kx::Truck2TextureLock(int TextureNo1) {
  truckTextureLock(bodyShop(2), TextureNo1);
}
void Garage_Vorn_Kx::Truck3TextureLock(int TextureNo1) {
  truckTextureLock(bodyShop(3), TextureNo1);
}
void Garage_Vorn_Kx::Truck4TextureLock(int TextureNo1) {
  truckTextureLock(bodyShop(4), TextureNo1);
}
// For the unlock calls the argument is the texture index itself, so 0 selects the plain paint.
void Garage_Vorn_Kx::Truck1TextureUnlock(int TextureNo1) {
  truckTextureUnlock(bodyShop(1), TextureNo1);
}
void Garage_Vorn_Kx::Truck2TextureUnlock(int TextureNo1) {
  truckTextureUnlock(bodyShop(2), TextureNo1);
}
void Garage_Vorn_Kx::Truck3TextureUnlock(int TextureNo1) {
  truckTextureUnlock(bodyShop(3), TextureNo1);
}
void Garage_Vorn_Kx::Truck4TextureUnlock(int TextureNo1) {
  truckTextureUnlock(bodyShop(4), TextureNo1);
}
// The buy calls take no item, so a lock call of the same family has to come first.
void Garage_Vorn_Kx::BuyTruck1Texture() {
  buyTruckTexture(bodyShop(1));
}
void Garage_Vorn_Kx::BuyTruck2Texture() {
  buyTruckTexture(bodyShop(2));
}
void Garage_Vorn_Kx::BuyTruck3Texture() {
  buyTruckTexture(bodyShop(3));
}
void Garage_Vorn_Kx::BuyTruck4Texture() {
  buyTruckTexture(bodyShop(4));
}
void Garage_Vorn_Kx::BackFromTruck1Panel() {
  backFromTruckPanel(bodyShop(1));
}
void Garage_Vorn_Kx::BackFromTruck2Panel() {
  backFromTruckPanel(bodyShop(2));
}
void Garage_Vorn_Kx::BackFromTruck3Panel() {
  backFromTruckPanel(bodyShop(3));
}
void Garage_Vorn_Kx::BackFromTruck4Panel() {
  backFromTruckPanel(bodyShop(4));
}

}  // namespace vorn
