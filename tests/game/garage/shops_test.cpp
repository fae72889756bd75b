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
  g.Truck1TextureLock(0);
  EXPECT_EQ(g.Truck1Mat->mainTexture, g.Truck1Texture[1]);
  EXPECT_EQ(text(g.Truck1TexturePriceText), std::to_string(g.Truck1TexturePrice[0]));
  for (SceneObject* o : {g.BuyTruck1Tex, g.WatchAdTruck1Texture, g.WatchAdTruck1TextureP})
    EXPECT_TRUE(shown(o));
  // Leaving unbought restores the stored paint: entry 0 when nothing was ever stored.
  g.BackFromTruck1Panel();
  EXPECT_EQ(g.Truck1Mat->mainTexture, g.Truck1Texture[0]);
  EXPECT_FALSE(store().hasKey("Truck1Texture"));
  // Buying the preview of 0 stores 0.
  store().setInt("TotalCash", 5000);
  g.Truck1TextureLock(0);
  g.BuyTruck1Texture();
  EXPECT_EQ(store().getInt("Truck1Texture"), 0);
  EXPECT_TRUE(store().hasKey("Truck1Texture"));
  EXPECT_EQ(text(g.Truck1TexturePriceText),
            std::to_string(g.Truck1TexturePrice[0]));  // not changed

  // Apply: the label shows the price of the entry before t (t = 0 takes the third).
  struct Case {
    int t;
    int priceEntry;  // -1: label unchanged
  };
  for (Case c : {Case{1, 0}, Case{0, 2}, Case{2, 1}, Case{3, -1}}) {
    SCOPED_TRACE(c.t);
    g.Truck3TextureLock(1);
    g.Truck3TexturePriceText->text = "before";
    g.Truck3TextureUnlock(c.t);
    EXPECT_EQ(g.Truck3Mat->mainTexture, g.Truck3Texture[static_cast<size_t>(c.t)]);
    EXPECT_EQ(text(g.Truck3TexturePriceText),
              c.priceEntry < 0
                  ? "before"
                  : std::to_string(g.Truck3TexturePrice[static_cast<size_t>(c.priceEntry)]));
    for (SceneObject* o : {g.BuyTruck3Tex, g.WatchAdTruck3Texture, g.WatchAdTruck3TextureP})
      EXPECT_FALSE(shown(o));
    EXPECT_EQ(store().getInt("Truck3Texture"), c.t);
    g.BackFromTruck3Panel();
    EXPECT_EQ(g.Truck3Mat->mainTexture, g.Truck3Texture[static_cast<size_t>(c.t)]);
  }
}

TEST_F(GarageTest, BodyPreviewIndexIsSharedAcrossFamilies) {
  G& g = openGarage();
  store().setInt("TotalCash", 5000);
  g.Truck1TextureLock(3);
  g.BuyTruck2Texture();
  EXPECT_EQ(cash(), 5000 - g.Truck2TexturePrice[3]);
  EXPECT_EQ(store().getInt("Truck2Texture"), 3);
  EXPECT_FALSE(store().hasKey("Truck1Texture"));
  EXPECT_TRUE(ownedMark(g.Truck2TextureButton[3], 1));
  EXPECT_FALSE(ownedMark(g.Truck1TextureButton[3], 1));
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
    Material* mat = (k == 1   ? g.Truck1Mat
                     : k == 2 ? g.Truck2Mat
                     : k == 3 ? g.Truck3Mat
                              : g.Truck4Mat);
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
  Texture* sharedBefore = g.Rim1Rend[0]->materials[1]->mainTexture;
  g.Rim1TextureLock(2);
  ASSERT_EQ(g.Rim1Rend.size(), 4u);
  for (Renderer* r : g.Rim1Rend) EXPECT_EQ(rimOn(r), g.LockRim1Texture[2]);
  for (Renderer* r : g.Rim2Rend) EXPECT_EQ(rimOn(r), g.LockRim2Texture[0]);
  EXPECT_EQ(g.Rim1Rend[0]->materials[1]->mainTexture,
            sharedBefore);  // the shared material is untouched
  EXPECT_EQ(text(g.Rim1TexturePriceText), std::to_string(g.Rim1TexturePrice[2]));
  for (SceneObject* o : {g.BuyRim1Tex, g.WatchAdRim1Texture, g.WatchAdRim1TextureP})
    EXPECT_TRUE(shown(o));
  // Leaving unbought: entry 0, since nothing was stored.
  g.BackFromRim1Panel();
  for (Renderer* r : g.Rim1Rend) EXPECT_EQ(rimOn(r), g.LockRim1Texture[0]);
  // Apply in family 1, leave family 2: family 2 takes the same index from its own list.
  g.Rim1TextureLock(1);
  g.Rim1TexturePriceText->text = "before";
  g.Rim1TextureUnlock(3);
  EXPECT_EQ(store().getInt("RimTexture"), 3);
  EXPECT_EQ(text(g.Rim1TexturePriceText), "before");
  for (SceneObject* o : {g.BuyRim1Tex, g.WatchAdRim1Texture, g.WatchAdRim1TextureP})
    EXPECT_FALSE(shown(o));
  g.BackFromRim2Panel();
  for (Renderer* r : g.Rim2Rend) EXPECT_EQ(rimOn(r), g.LockRim2Texture[3]);
  // The preview index is shared too: a preview in family 1 is bought by family 3's button.
  store().setInt("TotalCash", 5000);
  g.Rim1TextureLock(2);
  g.BuyRim3Texture();
  EXPECT_EQ(cash(), 5000 - g.Rim3TexturePrice[2]);
  EXPECT_EQ(store().getInt("RimTexture"), 2);
  EXPECT_EQ(store().getInt("RimTexture2"), 1);
  EXPECT_TRUE(ownedMark(g.Rim3TextureButton[2], 0));
  EXPECT_FALSE(shown(g.BuyRim3Tex));
}

TEST_F(GarageTest, RimShopWithoutRenderersStillChangesButtonsAndKeys) {
  G& g = openGarage();
  Renderer* wheel = g.Rim4Rend[0];
  Texture* before = wheel->materialAt(1)->mainTexture;
  g.Rim4Rend.clear();
  g.Rim4TextureLock(1);
  EXPECT_TRUE(shown(g.BuyRim4Tex));
  g.Rim4TextureUnlock(2);
  EXPECT_EQ(store().getInt("RimTexture"), 2);
  EXPECT_FALSE(shown(g.BuyRim4Tex));
  g.BackFromRim4Panel();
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
