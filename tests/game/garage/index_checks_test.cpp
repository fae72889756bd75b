// Indexes from the scene, the store or a button argument that fall outside their lists: the
// operation takes no coins, records nothing, changes nothing on screen and writes one warning.
#include <functional>

#include "core/game_table.h"
#include "garage_fixture.h"

namespace vorn::testing {
namespace {

using G = Garage_Vorn_Kx;

// Each case runs in a session of its own: open the garage, arrange the bad index, snapshot the
// store, the screen and the textures, make one call, then compare all three with the snapshot and
// count the warnings.
TEST_F(GarageTest, AnOutOfRangeIndexDoesNothingButWarnOnce) {
  struct Case {
    const char* name;
    std::function<void(G&, PrefStore&)> arrange;  // before the snapshot
    std::function<void(G&)> act;
  };
  const auto none = [](G&, PrefStore&) {};
  // The bad index comes from the call's argument, from an edited save, from the static vehicle
  // index, or from a list cut short. A buy call takes no item index and uses the one last
  // previewed, so the purchase cases preview while the lists are whole and cut them afterwards.
  const Case cases[] = {
      {"body preview beyond the prices", none, [](G& g) { g.truckTextureLock(1, 6); }},
      {"body preview below 0", none, [](G& g) { g.truckTextureLock(2, -1); }},
      {"body preview whose paint is missing",
       [](G& g, PrefStore&) { g.bodyShop(3).textures.resize(3); },
       [](G& g) { g.truckTextureLock(3, 2); }},
      {"body purchase of another family's preview",
       [](G& g, PrefStore&) {
         // The preview made in family 1 is what family 2's buy call picks up: index 5, while four
         // prices leave only 0 to 3.
         g.truckTextureLock(1, 5);
         g.bodyShop(2).prices.resize(4);
       },
       [](G& g) { g.buyTruckTexture(2); }},
      {"body purchase without its button",
       [](G& g, PrefStore&) {
         // Item 5 keeps its price but loses its button, as five buttons end at index 4. The
         // purchase has to find this out before it takes coins.
         g.truckTextureLock(4, 5);
         g.bodyShop(4).buttons.resize(5);
       },
       [](G& g) { g.buyTruckTexture(4); }},
      {"body apply", none, [](G& g) { g.truckTextureUnlock(1, 7); }},
      {"body apply with a short price list",
       [](G& g, PrefStore&) { g.bodyShop(2).prices.resize(2); },
       [](G& g) { g.truckTextureUnlock(2, 0); }},
      {"body leave with an edited save", [](G&, PrefStore& s) { s.setInt("Truck3Texture", 99); },
       [](G& g) { g.backFromTruckPanel(3); }},
      {"rim preview", none, [](G& g) { g.rimTextureLock(1, 4); }},
      {"rim purchase",
       [](G& g, PrefStore&) {
         g.rimTextureLock(1, 3);
         g.rimShop(4).prices.resize(3);
       },
       [](G& g) { g.buyRimTexture(4); }},
      {"rim apply", none, [](G& g) { g.rimTextureUnlock(2, -3); }},
      {"rim leave with an edited save", [](G&, PrefStore& s) { s.setInt("RimTexture", 4); },
       [](G& g) { g.backFromRimPanel(3); }},
      {"flag preview", none, [](G& g) { g.FlagTextureLock(5); }},
      {"flag purchase without its button",
       [](G& g, PrefStore&) {
         g.FlagTextureLock(4);
         g.FlagTextureButton.resize(4);
       },
       [](G& g) { g.BuyFlagTexture(); }},
      {"flag apply", none, [](G& g) { g.FlagTextureUnlock(5); }},
      {"flag leave with an edited save",
       [](G&, PrefStore& s) { s.setInt("FlagTexture", 2147483647); },
       [](G& g) { g.BackFromFlagPanel(); }},
      {"horn offer", none, [](G& g) { g.HornLock(4); }},
      {"horn purchase without its button",
       [](G& g, PrefStore&) {
         g.HornLock(3);
         g.HornButton.resize(3);
       },
       [](G& g) { g.BuyHornSound(); }},
      {"horn choice", none, [](G& g) { g.HornUnlock(-1); }},
      {"body purchase whose button has no owned-mark child",
       [](G& g, PrefStore&) {
         // The button entry exists here, so a check of the list's size alone would let the
         // purchase through.
         g.truckTextureLock(1, 3);
         g.bodyShop(1).buttons[3] = &g.bodyShop(1).priceText->object();
       },
       [](G& g) { g.buyTruckTexture(1); }},
      {"horn purchase whose button has no owned-mark child",
       [](G& g, PrefStore&) {
         g.HornLock(1);
         g.HornButton[1] = &g.HornPriceText->object();
       },
       [](G& g) { g.BuyHornSound(); }},
      {"vehicle purchase", [](G&, PrefStore&) { G::_index = game::kVehicleCount; },
       [](G& g) { g.Buy(); }},
      {"vehicle purchase without its stand",
       [](G& g, PrefStore&) {
         // One stand is left, for vehicle 0, so vehicle 1 has a price but nowhere to be placed.
         G::_index = 1;
         g.VehiclePosition.resize(1);
       },
       [](G& g) { g.Buy(); }},
      {"vehicle purchase without the unlocked panel",
       [](G& g, PrefStore&) {
         // Panel[0], the refusal for too few coins, stays; Panel[1], shown after a vehicle is
         // bought, is gone.
         G::_index = 1;
         g.Panel.resize(1);
       },
       [](G& g) { g.Buy(); }},
      {"showroom", [](G&, PrefStore&) { G::_index = 9; }, [](G& g) { g.SetVehicle(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The index is static and outlives the session, so a case that leaves it at 9 would otherwise
    // pass it on to the next one.
    G::_index = 0;
    G& g = openGarage();
    store().setInt("TotalCash", 100000);
    // Runs before the snapshot because a preview itself changes labels and buttons.
    c.arrange(g, store());
    // What the screen shows: the materials, the rims, the labels and every object's flag.
    auto textures = [&] {
      // Texture pointers are compared, so a repainted material is noticed although the material
      // object stays the same.
      std::vector<Texture*> t = {g.FlagMat[0]->mainTexture};
      for (int k = 1; k <= game::kBodyFamilies; ++k)
        t.push_back(g.bodyShop(k).material->mainTexture);
      for (int k = 1; k <= game::kRimFamilies; ++k)
        for (Renderer* r : g.rimShop(k).renderers) t.push_back(r->materialAt(1)->mainTexture);
      return t;
    };
    auto screen = [&] {
      std::string s;
      session().runtime().activeScene()->forEachObject([&](SceneObject& o) {
        s += o.activeSelf() ? '1' : '0';
        if (auto* l = o.getComponent<TextLabel>()) s += l->text;
        if (auto* b = o.getComponent<Button>()) s += b->interactable ? 'i' : '-';
      });
      return s;
    };
    // Taken after the arranging and before the call, so any difference comes from the call alone.
    const std::string before = store().dumpJson(), shownBefore = screen();
    const std::vector<Texture*> texturesBefore = textures();
    // Created this late so that warnings from the start or the arranging are not counted.
    WarningCount warnings;
    c.act(g);
    EXPECT_EQ(store().dumpJson(), before);
    EXPECT_EQ(screen(), shownBefore);
    EXPECT_EQ(textures(), texturesBefore);
    // Zero would mean a silent refusal, two a doubled report. The last line is read only if there
    // is one, since back() on an empty vector is undefined.
    EXPECT_EQ(warnings.count(), 1u) << (warnings.count() ? warnings.lines().back() : "");
    // With no session left, the next openGarage() starts a new one and loads the scene again,
    // which brings back the lists cut here.
    session_.reset();
  }
}

// The index is set before opening, so the garage's own start meets it.
TEST_F(GarageTest, AGarageOpenedOnAVehicleBeyondItsListStillStarts) {
  G::_index = 6;
  WarningCount warnings;
  G& g = openGarage();
  EXPECT_EQ(warnings.count(), 1u);
  // The start goes on past the warning: vehicle 0 is still recorded as owned.
  EXPECT_EQ(store().getInt("Vehicle0"), 1);
  g.Left();  // 5: still beyond the list, still harmless
  // A valid index is enough to bring the showroom back, without reopening the garage.
  G::_index = 0;
  g.SetVehicle();
  EXPECT_TRUE(shown(g.Vehicle[0]));
}

}  // namespace
}  // namespace vorn::testing
