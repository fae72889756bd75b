// The rim shops, one family per vehicle. One selection key and one set of ownership keys serve all
// the families; a family differs only in its record (its renderers and lists).
#include <cassert>

#include "core/coins.h"
#include "core/game_table.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/base/log.h"
#include "engine/scene/components/renderer.h"
#include "engine/scene/scene_object.h"
#include "garage/garage_scene_ops.h"
#include "garage/garage_vorn_kx.h"

namespace vorn {

using garage::inRange;
using garage::numbered;
using garage::setActive;

namespace {
constexpr size_t kRimSlot = 1;  // slot 0 is the tyre
}  // namespace

Garage_Vorn_Kx::RimShop& Garage_Vorn_Kx::rimShop(int family) {
  assert(family >= 1 && family <= game::kRimFamilies && "rimShop: families count from 1");
  return rimShops_[static_cast<size_t>(family - 1)];
}

// Writes the selection, then the ownership key of index n. Neither depends on the family: buying
// index 2 in shop 1 or in shop 3 writes the same two keys.
void Garage_Vorn_Kx::recordRim(int n) {
  prefs().setInt(keys::RimTexture, n);
  prefs().setInt(compositeKey(keys::RimTextureBase, n), 1);
}

void Garage_Vorn_Kx::putRimTexture(const RimShop& s, int x) {
  // Each renderer's own copies, so only the listed rims change. Callers have checked x.
  Texture* texture = s.textures[static_cast<size_t>(x)];
  for (Renderer* r : s.renderers) {
    if (!r) continue;
    // A renderer with no material in the rim slot is reported and skipped; the others still get
    // the texture.
    if (Material* m = r->ownMaterial(kRimSlot)) {
      m->mainTexture = texture;
    } else {
      Log::warning("Garage_Vorn_Kx: rim renderer " + r->object().path() +
                   " has no material slot 1");
    }
  }
}

void Garage_Vorn_Kx::rimTextureLock(int family, int TextureNo1) {
  const RimShop& s = rimShop(family);
  const int n = TextureNo1;
  const std::string name = numbered("Rim#TextureLock", family);
  if (!inRange(name, numbered("LockRim#Texture", family), n, s.textures.size()) ||
      !inRange(name, numbered("Rim#TexturePrice", family), n, s.prices.size()))
    return;
  setActive(s.buy, true);
  setActive(s.watchAd, true);
  setActive(s.watchAdP, true);
  putRimTexture(s, n);
  LockRimTextureIndex = n;
  garage::setNumber(s.priceText, s.prices[static_cast<size_t>(n)]);
}

void Garage_Vorn_Kx::buyRimTexture(int family) {
  const RimShop& s = rimShop(family);
  const int n = LockRimTextureIndex;
  const std::string name = numbered("BuyRim#Texture", family);
  if (!inRange(name, numbered("Rim#TexturePrice", family), n, s.prices.size()) ||
      !inRange(name, numbered("Rim#TextureButton", family), n, s.buttons.size()) ||
      !garage::canMark(name, s.buttons[static_cast<size_t>(n)], 0))
    return;
  if (!payOrRefuse(s.prices[static_cast<size_t>(n)])) return;
  setActive(s.buy, false);
  recordRim(n);
  garage::putOwnedMark(s.buttons[static_cast<size_t>(n)], 0);
}

void Garage_Vorn_Kx::rimTextureUnlock(int family, int TextureNo) {
  const RimShop& s = rimShop(family);
  const int n = TextureNo;
  if (!inRange(numbered("Rim#TextureUnlock", family), numbered("LockRim#Texture", family), n,
               s.textures.size()))
    return;
  putRimTexture(s, n);
  setActive(s.buy, false);
  setActive(s.watchAd, false);
  setActive(s.watchAdP, false);
  prefs().setInt(keys::RimTexture, n);
}

void Garage_Vorn_Kx::backFromRimPanel(int family) {
  const RimShop& s = rimShop(family);
  // The key is shared: this may be an index last stored by another vehicle's panel.
  const int stored = prefs().getInt(keys::RimTexture);
  if (!inRange(numbered("BackFromRim#Panel", family), numbered("LockRim#Texture", family), stored,
               s.textures.size()))
    return;
  putRimTexture(s, stored);
}

}  // namespace vorn
