// The four rim shops. One selection key and one set of ownership keys serve all four families;
// a family differs only in its renderers and lists.
#include <cassert>

#include "core/coins.h"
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

// Binds one family's fields into a struct of references, so no list is copied and the shared
// methods below work on the controller's own members. The result must not outlive the controller.
Garage_Vorn_Kx::RimShop Garage_Vorn_Kx::rimShop(int number) {
  switch (number) {
    case 1:
      // The initialisers follow RimShop's declaration order. The last three are all SceneObject
      // pointers, so swapping two of them would still compile and show or hide the wrong object.
      return {1,
              Rim1Rend,
              LockRim1Texture,
              Rim1TexturePrice,
              Rim1TexturePriceText,
              Rim1TextureButton,
              BuyRim1Tex,
              WatchAdRim1Texture,
              WatchAdRim1TextureP};
    case 2:
      return {2,
              Rim2Rend,
              LockRim2Texture,
              Rim2TexturePrice,
              Rim2TexturePriceText,
              Rim2TextureButton,
              BuyRim2Tex,
              WatchAdRim2Texture,
              WatchAdRim2TextureP};
    case 3:
      return {3,
              Rim3Rend,
              LockRim3Texture,
              Rim3TexturePrice,
              Rim3TexturePriceText,
              Rim3TextureButton,
              BuyRim3Tex,
              WatchAdRim3Texture,
              WatchAdRim3TextureP};
    default:
      // Where asserts are compiled out, another number ends up with family 4, so each path still
      // returns bound references.
      assert(number == 4 && "rimShop: families are numbered 1 to 4");
      return {4,
              Rim4Rend,
              LockRim4Texture,
              Rim4TexturePrice,
              Rim4TexturePriceText,
              Rim4TextureButton,
              BuyRim4Tex,
              WatchAdRim4Texture,
              WatchAdRim4TextureP};
  }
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

// Previews a rim with its price and offers. Nothing goes to the store, which is what lets
// backFromRimPanel bring the stored choice back.
void Garage_Vorn_Kx::rimTextureLock(const RimShop& s, int n) {
  const std::string name = numbered("Rim#TextureLock", s.number);
  // Both lists must hold n before the first change. With 5 textures and 4 prices, n = 4 passes the
  // first check, fails the second, and the screen stays as it was.
  if (!inRange(name, numbered("LockRim#Texture", s.number), n, s.textures.size()) ||
      !inRange(name, numbered("Rim#TexturePrice", s.number), n, s.prices.size()))
    return;
  setActive(s.buy, true);
  setActive(s.watchAd, true);
  setActive(s.watchAdP, true);
  putRimTexture(s, n);
  // buyRimTexture takes its item from here, so the last preview that passed the checks decides
  // what is bought.
  LockRimTextureIndex = n;
  garage::setNumber(s.priceText, s.prices[static_cast<size_t>(n)]);
}

void Garage_Vorn_Kx::buyRimTexture(const RimShop& s) {
  const int n = LockRimTextureIndex;
  const std::string name = numbered("BuyRim#Texture", s.number);
  // The index is checked again because the preview may come from a family with longer lists. The
  // order matters: buttons[n] is read only after its range check, and canMark runs before payment,
  // so no coins go for a button that cannot show its mark.
  if (!inRange(name, numbered("Rim#TexturePrice", s.number), n, s.prices.size()) ||
      !inRange(name, numbered("Rim#TextureButton", s.number), n, s.buttons.size()) ||
      !garage::canMark(name, s.buttons[static_cast<size_t>(n)], 0))
    return;
  if (!payOrRefuse(s.prices[static_cast<size_t>(n)])) return;
  setActive(s.buy, false);
  recordRim(n);
  garage::putOwnedMark(s.buttons[static_cast<size_t>(n)], 0);
}

// Puts a rim on and stores it as the choice; an index outside the list changes nothing. The
// ownership keys are neither read nor written here.
void Garage_Vorn_Kx::rimTextureUnlock(const RimShop& s, int n) {
  if (!inRange(numbered("Rim#TextureUnlock", s.number), numbered("LockRim#Texture", s.number), n,
               s.textures.size()))
    return;
  putRimTexture(s, n);
  setActive(s.buy, false);
  setActive(s.watchAd, false);
  setActive(s.watchAdP, false);
  prefs().setInt(keys::RimTexture, n);
}

// Ends a preview: with index 2 stored and 5 on show, texture 2 goes back on this family's
// renderers.
void Garage_Vorn_Kx::backFromRimPanel(const RimShop& s) {
  // The key is shared: this may be an index last stored by another vehicle's panel.
  const int stored = prefs().getInt(keys::RimTexture);
  if (!inRange(numbered("BackFromRim#Panel", s.number), numbered("LockRim#Texture", s.number),
               stored, s.textures.size()))
    return;
  putRimTexture(s, stored);
}

// The temporary struct lives until the full call ends, which is as long as the shared method needs
// its references.
void Garage_Vorn_Kx::Rim1TextureLock(int TextureNo1) {
  rimTextureLock(rimShop(1), TextureNo1);
}
void Garage_Vorn_Kx::Rim2TextureLock(int TextureNo1) {
  rimTextureLock(rimShop(2), TextureNo1);
}
void Garage_Vorn_Kx::Rim3TextureLock(int TextureNo1) {
  rimTextureLock(rimShop(3), TextureNo1);
}
void Garage_Vorn_Kx::Rim4TextureLock(int TextureNo1) {
  rimTextureLock(rimShop(4), TextureNo1);
}
void Garage_Vorn_Kx::Rim1TextureUnlock(int TextureNo) {
  rimTextureUnlock(rimShop(1), TextureNo);
}
void Garage_Vorn_Kx::Rim2TextureUnlock(int TextureNo) {
  rimTextureUnlock(rimShop(2), TextureNo);
}
void Garage_Vorn_Kx::Rim3TextureUnlock(int TextureNo) {
  rimTextureUnlock(rimShop(3), TextureNo);
}
void Garage_Vorn_Kx::Rim4TextureUnlock(int TextureNo) {
  rimTextureUnlock(rimShop(4), TextureNo);
}
void Garage_Vorn_Kx::BuyRim1Texture() {
  buyRimTexture(rimShop(1));
}
void Garage_Vorn_Kx::BuyRim2Texture() {
  buyRimTexture(rimShop(2));
}
void Garage_Vorn_Kx::BuyRim3Texture() {
  buyRimTexture(rimShop(3));
}
void Garage_Vorn_Kx::BuyRim4Texture() {
  buyRimTexture(rimShop(4));
}
void Garage_Vorn_Kx::BackFromRim1Panel() {
  backFromRimPanel(rimShop(1));
}
void Garage_Vorn_Kx::BackFromRim2Panel() {
  backFromRimPanel(rimShop(2));
}
void Garage_Vorn_Kx::BackFromRim3Panel() {
  backFromRimPanel(rimShop(3));
}
void Garage_Vorn_Kx::BackFromRim4Panel() {
  backFromRimPanel(rimShop(4));
}

}  // namespace vorn
