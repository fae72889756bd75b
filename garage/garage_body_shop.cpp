// The body-texture shops, one family per vehicle: one body of operations for every family, which
// differs only in its record (its scene lists) and its store key.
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

Garage_Vorn_Kx::BodyPaintShop& Garage_Vorn_Kx::bodyShop(int family) {
  assert(family >= 1 && family <= game::kBodyFamilies && "bodyShop: families count from 1");
  return bodyShops_[static_cast<size_t>(family - 1)];
}

void Garage_Vorn_Kx::truckTextureLock(int family, int TextureNo1) {
  const BodyPaintShop& s = bodyShop(family);
  const int n = TextureNo1;
  // The preview shows the texture one above its button's index (the list starts with the
  // vehicle's plain paint).
  const std::string name = numbered("Truck#TextureLock", family);
  if (!inRange(name, numbered("Truck#TexturePrice", family), n, s.prices.size()) ||
      !inRange(name, numbered("Truck#Texture", family), n + 1, s.textures.size()))
    return;
  setActive(s.buy, true);
  setActive(s.watchAd, true);
  setActive(s.watchAdP, true);
  setMainTexture(s.material, s.textures[static_cast<size_t>(n) + 1]);
  LockTruckTextureIndex = n;
  garage::setNumber(s.priceText, s.prices[static_cast<size_t>(n)]);
}

void Garage_Vorn_Kx::buyTruckTexture(int family) {
  const BodyPaintShop& s = bodyShop(family);
  const int n = LockTruckTextureIndex;
  const std::string name = numbered("BuyTruck#Texture", family);
  if (!inRange(name, numbered("Truck#TexturePrice", family), n, s.prices.size()) ||
      !inRange(name, numbered("Truck#TextureButton", family), n, s.buttons.size()) ||
      !garage::canMark(name, s.buttons[static_cast<size_t>(n)], 1))
    return;
  if (!payOrRefuse(s.prices[static_cast<size_t>(n)])) return;
  setActive(s.buy, false);
  prefs().setInt(truckTextureKey(family), n);
  garage::putOwnedMark(s.buttons[static_cast<size_t>(n)], 1);
}

void Garage_Vorn_Kx::truckTextureUnlock(int family, int TextureNo1) {
  const BodyPaintShop& s = bodyShop(family);
  const int t = TextureNo1;
  const std::string name = numbered("Truck#TextureUnlock", family);
  if (!inRange(name, numbered("Truck#Texture", family), t, s.textures.size())) return;
  // The label shows the price of the entry before t, t = 0 taking the third.
  const int priceEntry = t == 0 ? 2 : (t <= 2 ? t - 1 : -1);
  if (priceEntry >= 0 &&
      !inRange(name, numbered("Truck#TexturePrice", family), priceEntry, s.prices.size()))
    return;
  setMainTexture(s.material, s.textures[static_cast<size_t>(t)]);
  if (priceEntry >= 0) garage::setNumber(s.priceText, s.prices[static_cast<size_t>(priceEntry)]);
  setActive(s.buy, false);
  setActive(s.watchAd, false);
  setActive(s.watchAdP, false);
  prefs().setInt(truckTextureKey(family), t);
}

void Garage_Vorn_Kx::backFromTruckPanel(int family) {
  const BodyPaintShop& s = bodyShop(family);
  const int stored = prefs().getInt(truckTextureKey(family));
  if (!inRange(numbered("BackFromTruck#Panel", family), numbered("Truck#Texture", family), stored,
               s.textures.size()))
    return;
  setMainTexture(s.material, s.textures[static_cast<size_t>(stored)]);
}

}  // namespace vorn
