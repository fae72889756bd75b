// The flag shop (one shared flag material) and the horn shop. Both keep an ownership key per
// item, restored as owned marks when the garage starts.
#include "core/coins.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/scene/scene_object.h"
#include "garage/garage_scene_ops.h"
#include "garage/garage_vorn_kx.h"

namespace vorn {

using garage::inRange;
using garage::setActive;
using garage::setNumber;

// Writes two keys for entry n: FlagTexture, a single value that each call overwrites, and a key of
// the entry's own set to 1, which stays when another flag is recorded. The purchase and the ad
// reward both store through here.
void Garage_Vorn_Kx::recordFlag(int n) {
  prefs().setInt(keys::FlagTexture, n);
  prefs().setInt(compositeKey(keys::FlagTextureBase, n), 1);
}

// The same pair for a horn. HornUnlock later rewrites BuyHorn alone and leaves the ownership keys
// as they are.
void Garage_Vorn_Kx::recordHorn(int n) {
  prefs().setInt(keys::BuyHorn, n);
  prefs().setInt(compositeKey(keys::BuyHornBase, n), 1);
}

// Previews flag n. Its texture comes from a separate list, LockFlagTexture, which shares its index
// with the prices, so there is no step of one as in the body shop. The index is kept for
// BuyFlagTexture and the ad reward, and no key is written.
void Garage_Vorn_Kx::FlagTextureLock(int TextureNo) {
  const int n = TextureNo;
  if (!inRange("FlagTextureLock", "FlagTexturePrice", n, FlagTexturePrice.size()) ||
      !inRange("FlagTextureLock", "LockFlagTexture", n, LockFlagTexture.size()) ||
      !inRange("FlagTextureLock", "FlagMat", 0, FlagMat.size()))
    return;
  setActive(BuyFlagTex, true);
  setActive(WatchAdFlagTexture, true);
  setActive(WatchAdFlagTextureP, true);
  setNumber(FlagTexturePriceText, FlagTexturePrice[static_cast<size_t>(n)]);
  garage::setMainTexture(FlagMat[0], LockFlagTexture[static_cast<size_t>(n)]);
  LockFlagTextureIndex = n;
}

// Buys the flag last previewed. As in the body shop, all checks come before the payment, and a
// refusal leaves the store and the buy button untouched.
void Garage_Vorn_Kx::BuyFlagTexture() {
  const int n = LockFlagTextureIndex;
  if (!inRange("BuyFlagTexture", "FlagTexturePrice", n, FlagTexturePrice.size()) ||
      !inRange("BuyFlagTexture", "FlagTextureButton", n, FlagTextureButton.size()) ||
      !garage::canMark("BuyFlagTexture", FlagTextureButton[static_cast<size_t>(n)], 1))
    return;
  const int cost = FlagTexturePrice[static_cast<size_t>(n)];
  if (!payOrRefuse(cost)) return;
  setActive(BuyFlagTex, false);
  recordFlag(n);
  garage::putOwnedMark(FlagTextureButton[static_cast<size_t>(n)], 1);
  setNumber(FlagTexturePriceText, cost);
}

void Garage_Vorn_Kx::FlagTextureUnlock(int TextureNo) {
  const int t = TextureNo;
  if (!inRange("FlagTextureUnlock", "FlagTexture", t, FlagTexture.size()) ||
      !inRange("FlagTextureUnlock", "FlagMat", 0, FlagMat.size()))
    return;
  // The label shows the price of the entry before t, t = 0 taking the fifth.
  const int priceEntry = t == 0 ? 4 : (t <= 4 ? t - 1 : -1);
  // For example, t = 3 shows price 2 and t = 0 shows price 4. From t = 5 on there is no entry, so
  // the label stays as it is and the selection goes ahead without a price.
  if (priceEntry >= 0 &&
      !inRange("FlagTextureUnlock", "FlagTexturePrice", priceEntry, FlagTexturePrice.size()))
    return;
  garage::setMainTexture(FlagMat[0], FlagTexture[static_cast<size_t>(t)]);
  if (priceEntry >= 0)
    setNumber(FlagTexturePriceText, FlagTexturePrice[static_cast<size_t>(priceEntry)]);
  setActive(BuyFlagTex, false);
  setActive(WatchAdFlagTexture, false);
  setActive(WatchAdFlagTextureP, false);
  prefs().setInt(keys::FlagTexture, t);
}

// Replaces a previewed texture with the stored one; a stored index outside the list changes
// nothing.
void Garage_Vorn_Kx::BackFromFlagPanel() {
  const int stored = prefs().getInt(keys::FlagTexture);
  if (!inRange("BackFromFlagPanel", "FlagTexture", stored, FlagTexture.size()) ||
      !inRange("BackFromFlagPanel", "FlagMat", 0, FlagMat.size()))
    return;
  garage::setMainTexture(FlagMat[0], FlagTexture[static_cast<size_t>(stored)]);
}

// Prepares the purchase of horn n: price, buttons and the index BuyHornSound will use. It neither
// plays the horn nor writes a key.
void Garage_Vorn_Kx::HornLock(int HornNo) {
  const int n = HornNo;
  if (!inRange("HornLock", "HornPrice", n, HornPrice.size())) return;
  setNumber(HornPriceText, HornPrice[static_cast<size_t>(n)]);
  setActive(BuyHornBtn, true);
  setActive(WatchAdHorn, true);
  setActive(WatchAdHornP, true);
  BuyHornIndex = n;
}

void Garage_Vorn_Kx::BuyHornSound() {
  const int n = BuyHornIndex;
  if (!inRange("BuyHornSound", "HornPrice", n, HornPrice.size()) ||
      !inRange("BuyHornSound", "HornButton", n, HornButton.size()) ||
      !garage::canMark("BuyHornSound", HornButton[static_cast<size_t>(n)], 0))
    return;
  const int cost = HornPrice[static_cast<size_t>(n)];
  // Unlike the flag purchase, a refusal does not return here: the price label is written in both
  // cases.
  if (payOrRefuse(cost)) {
    setActive(BuyHornBtn, false);
    recordHorn(n);
    garage::putOwnedMark(HornButton[static_cast<size_t>(n)], 0);
  }
  setNumber(HornPriceText, cost);
}

// Selects horn n. Price and horn share one index, so 0 needs no case of its own and each valid
// horn has a price to show.
void Garage_Vorn_Kx::HornUnlock(int HornNo) {
  const int n = HornNo;
  if (!inRange("HornUnlock", "HornPrice", n, HornPrice.size())) return;
  setNumber(HornPriceText, HornPrice[static_cast<size_t>(n)]);
  setActive(BuyHornBtn, false);
  setActive(WatchAdHorn, false);
  setActive(WatchAdHornP, false);
  prefs().setInt(keys::BuyHorn, n);
}

}  // namespace vorn
