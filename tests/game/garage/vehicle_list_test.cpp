// The one vehicle list: the garage's showroom and shops, the gameplay scene's drivable vehicles and
// the stored-look reader all name the same vehicles in the same order, and through the run's
// shared materials each vehicle is drawn in a level exactly as the garage dresses it. Loads the
// real hub, then the real gameplay scene, in one run.
#include <array>
#include <string>

#include "core/game_table.h"
#include "garage/stored_look.h"
#include "garage/vehicle_stats.h"
#include "garage_fixture.h"

namespace vorn::testing {
namespace {

Material* slot(SceneObject* o, size_t i) {
  Renderer* r = o ? o->getComponent<Renderer>() : nullptr;
  return r ? r->materialAt(i) : nullptr;
}

std::vector<std::string> names(const std::vector<Texture*>& list) {
  std::vector<std::string> out;
  for (Texture* t : list) out.push_back(t ? t->name : "null");
  return out;
}

class VehicleListTest : public GarageTest {};

TEST_F(VehicleListTest, GarageShopsAndLevelShareOneListAndOneSetOfMaterials) {
  WarningCount warnings;
  GameSession& s = open();
  Garage_Vorn_Kx& g = openGarage("MainMenuVorn1");
  const size_t n = g.Vehicle.size();
  ASSERT_EQ(n, static_cast<size_t>(game::kVehicleCount)) << "the game table's vehicles";
  ASSERT_EQ(game::kBodyFamilies, game::kVehicleCount) << "a body family per vehicle";
  ASSERT_EQ(game::kRimFamilies, game::kVehicleCount) << "a rim family per vehicle";
  ASSERT_EQ(g.VehiclePrice.size(), n);
  ASSERT_EQ(g.VehiclePosition.size(), n);
  // Vehicle i's body and rim families are family i + 1.
  const auto paints = [&](size_t i) -> Garage_Vorn_Kx::BodyPaintShop& {
    return g.bodyShop(static_cast<int>(i) + 1);
  };
  const auto rims = [&](size_t i) -> Garage_Vorn_Kx::RimShop& {
    return g.rimShop(static_cast<int>(i) + 1);
  };
  Material* flag = g.FlagMat.empty() ? nullptr : g.FlagMat[0];
  ASSERT_NE(flag, nullptr);
  std::vector<Material*> bodyMats, garageRims;  // kept for the level, after the garage is gone
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE("vehicle " + std::to_string(i));
    SceneObject* model = g.Vehicle[i];
    ASSERT_NE(model, nullptr);
    bodyMats.push_back(paints(i).material);
    EXPECT_EQ(slot(model->find("Body"), 0), bodyMats[i]);
    ASSERT_EQ(rims(i).renderers.size(), 4u);
    for (Renderer* r : rims(i).renderers) EXPECT_EQ(r->object().parent(), model);
    garageRims.push_back(rims(i).renderers[0]->materialAt(1));
    EXPECT_EQ(slot(model->find("FlagPole/Flag"), 0), flag);
  }
  const StoredLook* look = s.runtime().findComponent<StoredLook>();
  ASSERT_NE(look, nullptr);
  for (size_t i = 0; i < n; ++i) {
    const int family = static_cast<int>(i) + 1;
    EXPECT_EQ(look->body(family).material, bodyMats[i]);
    EXPECT_EQ(names(look->body(family).textures), names(paints(i).textures));
    EXPECT_EQ(names(look->rim(family).textures), names(rims(i).textures));
  }
  EXPECT_EQ(look->FlagMat, flag);
  EXPECT_EQ(names(look->FlagTexture), names(g.FlagTexture));

  s.runtime().loadScene("GamePlayVorn1");
  s.frame();
  s.frame();
  GamePlay_Vorn_Kx* game = s.runtime().findComponent<GamePlay_Vorn_Kx>();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->Players.size(), n);
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE("vehicle " + std::to_string(i));
    SceneObject* truck = game->Players[i];
    ASSERT_NE(truck, nullptr);
    // The very objects the garage changes: a paint there is a paint here.
    EXPECT_EQ(slot(truck->find("Body"), 0), bodyMats[i]);
    for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
      EXPECT_EQ(slot(truck->find(w), 1), garageRims[i]) << w;
    EXPECT_EQ(slot(truck->find("FlagPole/Flag"), 0), flag);
  }
  for (const std::string& w : warnings.lines()) ADD_FAILURE() << w;
}

// A later run starting straight in a level: the choices stored by an earlier run are on the
// vehicles from the first frame; a stored index outside its list leaves that material alone.
TEST_F(VehicleListTest, StoredChoicesAreOnTheVehiclesWhenASceneStarts) {
  GameSession& s = open();
  store().setInt("Truck2Texture", 3);
  store().setInt("Truck3Texture", 99);
  store().setInt("RimTexture", 2);
  store().setInt("FlagTexture", 4);
  WarningCount warnings;
  ASSERT_TRUE(s.start("GamePlayVorn1")) << s.fatalError();
  s.frame();
  Scene& level = *s.runtime().activeScene();
  auto texture = [&](const std::string& path, size_t i) {
    Material* m = slot(level.find(path), i);
    return m && m->mainTexture ? m->mainTexture->name : std::string("none");
  };
  EXPECT_EQ(texture("Truck1/Body", 0), "GarageBody2Stripe");
  EXPECT_EQ(texture("Truck2/Body", 0), "GarageBody3Stock");
  EXPECT_EQ(texture("Truck0/Body", 0), "GarageBody1Stock");
  EXPECT_EQ(texture("Truck3/WheelRR", 1), "GarageRim4Gold");
  EXPECT_EQ(texture("Truck0/FlagPole/Flag", 0), "GarageFlagForest");
  ASSERT_EQ(warnings.count(), 1u);
  EXPECT_NE(warnings.lines()[0].find("Truck3Texture 99"), std::string::npos) << warnings.lines()[0];
}

// The showroom's stat panel follows the vehicle on show; the dearest vehicle has the longest
// speed, grip and strength bars and the cheapest the shortest speed bar.
TEST_F(VehicleListTest, TheStatPanelShowsTheVehicleOnShow) {
  open();
  Garage_Vorn_Kx& g = openGarage("MainMenuVorn1");
  VehicleStats* stats = session().runtime().findComponent<VehicleStats>();
  ASSERT_NE(stats, nullptr);
  ASSERT_EQ(stats->Speed.size(), g.Vehicle.size());
  ASSERT_EQ(stats->Grip.size(), g.Vehicle.size());
  ASSERT_EQ(stats->Strength.size(), g.Vehicle.size());
  std::vector<std::array<float, 3>> shown;
  for (size_t i = 0; i < g.Vehicle.size(); ++i) {
    session().frame();
    ASSERT_EQ(Garage_Vorn_Kx::_index, static_cast<int>(i));
    shown.push_back(
        {stats->SpeedBar->size[0], stats->GripBar->size[0], stats->StrengthBar->size[0]});
    EXPECT_FLOAT_EQ(shown.back()[0], stats->Speed[i] * stats->barWidth);
    g.Right();
  }
  for (size_t i = 0; i + 1 < shown.size(); ++i)
    for (int k = 0; k < 3; ++k) EXPECT_GT(shown.back()[k], shown[i][k]) << i << " bar " << k;
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_LT(shown[0][0], shown[i][0]) << i;
}

// With upgrades bought the panel shows the upgraded vehicle: the engine's steps lengthen the grip
// and strength bars by what the handling table measured for them; a step the vehicle does not
// offer, or an edited value, shows the stock vehicle.
TEST_F(VehicleListTest, TheStatPanelShowsTheUpgradesBought) {
  open();
  openGarage("MainMenuVorn1");
  VehicleStats* stats = session().runtime().findComponent<VehicleStats>();
  ASSERT_NE(stats, nullptr);
  ASSERT_EQ(Garage_Vorn_Kx::_index, 0);
  auto bars = [&] {
    session().frame();
    return std::array<float, 3>{stats->SpeedBar->size[0], stats->GripBar->size[0],
                                stats->StrengthBar->size[0]};
  };
  const std::array<float, 3> stock = bars();
  const float w = stats->barWidth;
  EXPECT_FLOAT_EQ(stock[1], stats->Grip[0] * w);

  store().setInt("EngineUpgrade0", 3);
  std::array<float, 3> engine = bars();
  EXPECT_GT(engine[1], stock[1]);
  EXPECT_GT(engine[2], stock[2]);
  EXPECT_FLOAT_EQ(engine[1], (stats->Grip[0] + stats->GripSteps[2]) * w);
  EXPECT_FLOAT_EQ(engine[2], (stats->Strength[0] + stats->StrengthSteps[2]) * w);

  struct Case {
    const char* key;
    int value;
  };
  for (const Case& c : {Case{"EngineUpgrade0", 9}, Case{"DriveUpgrade0", 3}}) {
    SCOPED_TRACE(c.key);
    store().setInt("EngineUpgrade0", 0);
    store().setInt(c.key, c.value);
    EXPECT_EQ(bars(), stock);
  }
}

}  // namespace
}  // namespace vorn::testing
