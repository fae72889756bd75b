// The cosmetic shops on the real screen: preview, apply and leave for body paints, rims, flags
// and horns, the price-label tables, and the indexes and keys the families share.
#include "engine/audio/sound_source.h"
#include "engine/scene/components/renderer.h"
#include "garage_fixture.h"

namespace vorn::testing {
namespace {

using G = Garage_Vorn_Kx;

Texture* rimOn(Renderer* r) {
  return r->materialAt(1)->mainTexture;
}

TEST_F(GarageTest, BodyPreviewApplyAndLeave) {
  G& g = openGarage();
  // Preview n shows entry n + 1 at the price of entry n, with the buy and watch-ad objects.
  g.truckTextureLock(1, 0);
  EXPECT_EQ(g.bodyShop(1).material->mainTexture, g.bodyShop(1).textures[1]);
  EXPECT_EQ(text(g.bodyShop(1).priceText), std::to_string(g.bodyShop(1).prices[0]));
  for (SceneObject* o : {g.bodyShop(1).buy, g.bodyShop(1).watchAd, g.bodyShop(1).watchAdP})
    EXPECT_TRUE(shown(o));
  // Leaving unbought restores the stored paint: entry 0 when nothing was ever stored.
  g.backFromTruckPanel(1);
  EXPECT_EQ(g.bodyShop(1).material->mainTexture, g.bodyShop(1).textures[0]);
  EXPECT_FALSE(store().hasKey("Truck1Texture"));
  // Buying the preview of 0 stores 0.
  store().setInt("TotalCash", 5000);
  g.truckTextureLock(1, 0);
  g.buyTruckTexture(1);
  EXPECT_EQ(store().getInt("Truck1Texture"), 0);
  EXPECT_TRUE(store().hasKey("Truck1Texture"));
  EXPECT_EQ(text(g.bodyShop(1).priceText),
            std::to_string(g.bodyShop(1).prices[0]));  // not changed

  // Apply: the label shows the price of the entry before t (t = 0 takes the third).
  struct Case {
    int t;
    int priceEntry;  // -1: label unchanged
  };
  for (Case c : {Case{1, 0}, Case{0, 2}, Case{2, 1}, Case{3, -1}}) {
    SCOPED_TRACE(c.t);
    g.truckTextureLock(3, 1);
    g.bodyShop(3).priceText->text = "before";
    g.truckTextureUnlock(3, c.t);
    EXPECT_EQ(g.bodyShop(3).material->mainTexture,
              g.bodyShop(3).textures[static_cast<size_t>(c.t)]);
    EXPECT_EQ(text(g.bodyShop(3).priceText),
              c.priceEntry < 0
                  ? "before"
                  : std::to_string(g.bodyShop(3).prices[static_cast<size_t>(c.priceEntry)]));
    for (SceneObject* o : {g.bodyShop(3).buy, g.bodyShop(3).watchAd, g.bodyShop(3).watchAdP})
      EXPECT_FALSE(shown(o));
    EXPECT_EQ(store().getInt("Truck3Texture"), c.t);
    g.backFromTruckPanel(3);
    EXPECT_EQ(g.bodyShop(3).material->mainTexture,
              g.bodyShop(3).textures[static_cast<size_t>(c.t)]);
  }
}

TEST_F(GarageTest, BodyPreviewIndexIsSharedAcrossFamilies) {
  G& g = openGarage();
  store().setInt("TotalCash", 5000);
  g.truckTextureLock(1, 3);
  g.buyTruckTexture(2);
  EXPECT_EQ(cash(), 5000 - g.bodyShop(2).prices[3]);
  EXPECT_EQ(store().getInt("Truck2Texture"), 3);
  EXPECT_FALSE(store().hasKey("Truck1Texture"));
  EXPECT_TRUE(ownedMark(g.bodyShop(2).buttons[3], 1));
  EXPECT_FALSE(ownedMark(g.bodyShop(1).buttons[3], 1));
}

// The screen's layout rule: whatever a paint button previews is what the vehicle keeps after the
// paint is bought (the purchase stores the preview index, the leave shows that entry), and its
// owned mark applies that same paint.
TEST_F(GarageTest, EveryBoughtPaintIsThePaintItPreviewed) {
  G& g = openGarage();
  store().setInt("TotalCash", 1000000);
  for (int k = 1; k <= 4; ++k) {
    SceneObject* panel = find("GarageScreen/Canvas/BodyPanel" + std::to_string(k));
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    Material* mat = (k == 1   ? g.bodyShop(1).material
                     : k == 2 ? g.bodyShop(2).material
                     : k == 3 ? g.bodyShop(3).material
                              : g.bodyShop(4).material);
    SceneObject* row = panel->find("Sheet/Row");
    ASSERT_NE(row, nullptr);
    for (size_t j = 1; j < row->childCount(); ++j) {
      SceneObject* paint = row->child(j);
      SCOPED_TRACE("family " + std::to_string(k) + " " + paint->name());
      click(paint);
      Texture* previewed = mat->mainTexture;
      EXPECT_NE(previewed, nullptr);
      click(find(panel->path() + "/Sheet/BuyTruck" + std::to_string(k) + "Tex"));
      ASSERT_TRUE(ownedMark(paint, 1));
      click(find(panel->path() + "/Sheet/CloseBtn"));
      EXPECT_EQ(mat->mainTexture, previewed);
      panel->setActive(true);
      click(row->child(0));  // the stock paint
      click(paint->child(1));
      EXPECT_EQ(mat->mainTexture, previewed);
      click(find(panel->path() + "/Sheet/CloseBtn"));
      EXPECT_EQ(mat->mainTexture, previewed);
      panel->setActive(true);
    }
    panel->setActive(false);
  }
}

TEST_F(GarageTest, RimPreviewApplyAndLeaveUseOwnCopiesAndOneSharedKey) {
  G& g = openGarage();
  Texture* sharedBefore = g.rimShop(1).renderers[0]->materials[1]->mainTexture;
  g.rimTextureLock(1, 2);
  ASSERT_EQ(g.rimShop(1).renderers.size(), 4u);
  for (Renderer* r : g.rimShop(1).renderers) EXPECT_EQ(rimOn(r), g.rimShop(1).textures[2]);
  for (Renderer* r : g.rimShop(2).renderers) EXPECT_EQ(rimOn(r), g.rimShop(2).textures[0]);
  EXPECT_EQ(g.rimShop(1).renderers[0]->materials[1]->mainTexture,
            sharedBefore);  // the shared material is untouched
  EXPECT_EQ(text(g.rimShop(1).priceText), std::to_string(g.rimShop(1).prices[2]));
  for (SceneObject* o : {g.rimShop(1).buy, g.rimShop(1).watchAd, g.rimShop(1).watchAdP})
    EXPECT_TRUE(shown(o));
  // Leaving unbought: entry 0, since nothing was stored.
  g.backFromRimPanel(1);
  for (Renderer* r : g.rimShop(1).renderers) EXPECT_EQ(rimOn(r), g.rimShop(1).textures[0]);
  // Apply in family 1, leave family 2: family 2 takes the same index from its own list.
  g.rimTextureLock(1, 1);
  g.rimShop(1).priceText->text = "before";
  g.rimTextureUnlock(1, 3);
  EXPECT_EQ(store().getInt("RimTexture"), 3);
  EXPECT_EQ(text(g.rimShop(1).priceText), "before");
  for (SceneObject* o : {g.rimShop(1).buy, g.rimShop(1).watchAd, g.rimShop(1).watchAdP})
    EXPECT_FALSE(shown(o));
  g.backFromRimPanel(2);
  for (Renderer* r : g.rimShop(2).renderers) EXPECT_EQ(rimOn(r), g.rimShop(2).textures[3]);
  // The preview index is shared too: a preview in family 1 is bought by family 3's button.
  store().setInt("TotalCash", 5000);
  g.rimTextureLock(1, 2);
  g.buyRimTexture(3);
  EXPECT_EQ(cash(), 5000 - g.rimShop(3).prices[2]);
  EXPECT_EQ(store().getInt("RimTexture"), 2);
  EXPECT_EQ(store().getInt("RimTexture2"), 1);
  EXPECT_TRUE(ownedMark(g.rimShop(3).buttons[2], 0));
  EXPECT_FALSE(shown(g.rimShop(3).buy));
}

TEST_F(GarageTest, RimShopWithoutRenderersStillChangesButtonsAndKeys) {
  G& g = openGarage();
  Renderer* wheel = g.rimShop(4).renderers[0];
  Texture* before = wheel->materialAt(1)->mainTexture;
  g.rimShop(4).renderers.clear();
  g.rimTextureLock(4, 1);
  EXPECT_TRUE(shown(g.rimShop(4).buy));
  g.rimTextureUnlock(4, 2);
  EXPECT_EQ(store().getInt("RimTexture"), 2);
  EXPECT_FALSE(shown(g.rimShop(4).buy));
  g.backFromRimPanel(4);
  EXPECT_EQ(wheel->materialAt(1)->mainTexture, before);
}

TEST_F(GarageTest, FlagPreviewBuyApplyAndLeave) {
  G& g = openGarage();
  Material* flag = g.FlagMat[0];
  g.FlagTextureLock(3);
  EXPECT_EQ(flag->mainTexture, g.LockFlagTexture[3]);
  EXPECT_EQ(text(g.FlagTexturePriceText), std::to_string(g.FlagTexturePrice[3]));
  for (SceneObject* o : {g.BuyFlagTex, g.WatchAdFlagTexture, g.WatchAdFlagTextureP})
    EXPECT_TRUE(shown(o));
  store().setInt("TotalCash", g.FlagTexturePrice[3]);
  g.BuyFlagTexture();
  EXPECT_EQ(flag->mainTexture, g.LockFlagTexture[3]);  // still the preview until the leave
  g.BackFromFlagPanel();
  EXPECT_EQ(flag->mainTexture, g.FlagTexture[3]);

  // Apply: the label shows the price of the entry before t (t = 0 takes the fifth).
  struct Case {
    int t;
    int priceEntry;
  };
  for (Case c : {Case{0, 4}, Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{5, -1}}) {
    SCOPED_TRACE(c.t);
    g.FlagTextureLock(1);
    g.FlagTexturePriceText->text = "before";
    g.FlagTextureUnlock(c.t);
    EXPECT_EQ(text(g.FlagTexturePriceText),
              c.priceEntry < 0
                  ? "before"
                  : std::to_string(g.FlagTexturePrice[static_cast<size_t>(c.priceEntry)]));
    if (c.priceEntry < 0) continue;  // beyond this screen's five flags: nothing else happens either
    EXPECT_EQ(flag->mainTexture, g.FlagTexture[static_cast<size_t>(c.t)]);
    EXPECT_EQ(store().getInt("FlagTexture"), c.t);
    for (SceneObject* o : {g.BuyFlagTex, g.WatchAdFlagTexture, g.WatchAdFlagTextureP})
      EXPECT_FALSE(shown(o));
  }
}

TEST_F(GarageTest, HornOfferBuyAndChoose) {
  G& g = openGarage();
  g.HornLock(3);
  EXPECT_EQ(text(g.HornPriceText), std::to_string(g.HornPrice[3]));
  for (SceneObject* o : {g.BuyHornBtn, g.WatchAdHorn, g.WatchAdHornP}) EXPECT_TRUE(shown(o));
  // Short of coins the label is set all the same.
  store().setInt("TotalCash", 0);
  g.HornPriceText->text = "before";
  g.BuyHornSound();
  EXPECT_TRUE(shown(g.Panel[0]));
  EXPECT_EQ(text(g.HornPriceText), std::to_string(g.HornPrice[3]));
  g.HornUnlock(1);
  EXPECT_EQ(text(g.HornPriceText), std::to_string(g.HornPrice[1]));
  for (SceneObject* o : {g.BuyHornBtn, g.WatchAdHorn, g.WatchAdHornP}) EXPECT_FALSE(shown(o));
  EXPECT_EQ(store().getInt("BuyHorn"), 1);
  EXPECT_FALSE(store().hasKey("BuyHorn1"));
}

TEST_F(GarageTest, HornButtonsPlayTheirHorn) {
  G& g = openGarage();
  find("GarageScreen/Canvas/HornPanel")->setActive(true);
  click(g.HornButton[2]);
  EXPECT_EQ(find("GarageScreen/Canvas/HornPanel/Sheet/Sounds/Twin")
                ->getComponent<SoundSource>()
                ->playCount(),
            1);
  EXPECT_TRUE(shown(g.BuyHornBtn));
  click(g.HornButton[0]->child(0));  // the stock horn is owned from the start
  EXPECT_EQ(store().getInt("BuyHorn"), 0);
  EXPECT_EQ(find("GarageScreen/Canvas/HornPanel/Sheet/Sounds/Classic")
                ->getComponent<SoundSource>()
                ->playCount(),
            1);
}

}  // namespace
}  // namespace vorn::testing
