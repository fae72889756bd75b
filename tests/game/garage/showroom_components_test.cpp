// The turntable and the texture cycler, on small scenes of their own and on the garage screen.
#include <limits>

#include "engine/scene/components/renderer.h"
#include "garage/texture_changer.h"
#include "garage_fixture.h"

namespace vorn::testing {
namespace {

// An asset directory holding one scene, scenes/piece.json, with the ad service beside it.
class PieceAssets {
 public:
  explicit PieceAssets(const std::string& objects) {
    namespace fs = std::filesystem;
    const fs::path scenes = dir_.path() / "scenes";
    fs::create_directories(scenes);
    writeFile(scenes / "piece.json", R"({
      "assets": {
        "textures": {"A": {"color": [1, 0, 0]}, "B": {"color": [0, 1, 0]}, "C": {"color": [0, 0, 1]}},
        "materials": {"Paint": {"texture": "A"}},
        "meshes": {"Box": {"shape": "box"}}
      },
      "objects": [)" + objects + "]}");
  }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

class PieceTest : public GarageTest {
 protected:
  GameSession& startPiece(const PieceAssets& assets) {
    session_.reset();
    SessionOptions o;
    o.dataDir = data_.path();
    o.assets = assets.path();
    session_ = std::make_unique<GameSession>(o);
    EXPECT_TRUE(session_->start("scenes/piece.json")) << session_->fatalError();
    session_->frame();
    return *session_;
  }
  SceneObject& object(const std::string& path) {
    SceneObject* o = find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
};

float turnedDegrees(const SceneObject& o) {
  return angleBetween(Quat::identity(), o.rotation());
}

TEST_F(PieceTest, TurntableTurnsAtItsSpeedInGameTimeOnly) {
  PieceAssets assets(R"(
    {"name": "Still", "components": [{"type": "garagerotation", "toRotate": "."}]},
    {"name": "Spin", "components": [{"type": "garagerotation", "toRotate": ".", "rotatespeed": 30}]},
    {"name": "Driver", "components": [{"type": "garagerotation", "toRotate": "Driven", "rotatespeed": 30}]},
    {"name": "Driven"})");
  GameSession& s = startPiece(assets);
  SceneObject& spin = object("Spin");
  const Quat start = spin.rotation();
  s.run(1.0);
  // 30 degrees per second of game time, about the object's own up axis, on the others' objects.
  EXPECT_NEAR(angleBetween(start, spin.rotation()), 30, 1.0);
  EXPECT_NEAR(distance(spin.up(), Vec3::up()), 0, 1e-4);
  EXPECT_NEAR(turnedDegrees(object("Driven")), turnedDegrees(spin), 1e-3);
  EXPECT_EQ(turnedDegrees(object("Driver")), 0);
  EXPECT_EQ(turnedDegrees(object("Still")), 0);
  // Time scale 0: frames run, the turntable does not.
  s.runtime().clock().setTimeScale(0);
  const Quat paused = spin.rotation();
  s.run(1.0);
  EXPECT_TRUE(paused == spin.rotation());
}

TEST_F(GarageTest, GarageTurntableTurnsTheModelWithItsStand) {
  Garage_Vorn_Kx& g = openGarage();
  session().run(1.0);
  EXPECT_GT(angleBetween(g.Vehicle[0]->rotation(), Quat::euler({0, 215, 0})), 5);
  EXPECT_LT(distance(g.Vehicle[0]->position(), g.VehiclePosition[0]->position()), 1e-4f);
  EXPECT_LT(angleBetween(g.Vehicle[0]->rotation(), g.VehiclePosition[0]->rotation()), 0.02f);
}

const char* kCycler = R"(
    {"name": "Cycler", "components": [{"type": "Renderer", "mesh": "Box", "materials": ["Paint"]},
                                      {"type": "TextureChanger", "textures": ["A", "B", "C"]}]})";

std::string shownBy(SceneObject& o) {
  Material* m = o.getComponent<Renderer>()->materialAt(0);
  return m && m->mainTexture ? m->mainTexture->name : "none";
}

TEST_F(PieceTest, TextureCyclerOpensOnTheStoredEntryAndSavesOnlyWhenAsked) {
  PieceAssets assets(kCycler);
  struct Case {
    int stored;  // -1: no key (first, on the fresh store)
    const char* opens;
    const char* afterChange;
  };
  for (Case c : {Case{-1, "A", "B"}, Case{2, "C", "A"}, Case{0, "A", "B"}, Case{1, "B", "C"}}) {
    SCOPED_TRACE(c.stored);
    open();
    if (c.stored >= 0) store().setInt("CurrentTextureIndex", c.stored);
    startPiece(assets);
    SceneObject& cycler = object("Cycler");
    EXPECT_EQ(shownBy(cycler), c.opens);
    cycler.getComponent<TextureChanger>()->ChangeTexture();
    EXPECT_EQ(shownBy(cycler), c.afterChange);
    // Only this renderer's own copy changed.
    EXPECT_EQ(cycler.getComponent<Renderer>()->materials[0]->mainTexture->name, "A");
    // Not saved: the next visit opens on the stored entry again.
    startPiece(assets);
    EXPECT_EQ(shownBy(object("Cycler")), c.opens);
  }
}

TEST_F(PieceTest, TextureCyclerSaveRemembersTheEntryShown) {
  PieceAssets assets(kCycler);
  startPiece(assets);
  auto* cycler = object("Cycler").getComponent<TextureChanger>();
  cycler->ChangeTexture();
  cycler->ChangeTexture();
  cycler->SaveTexture();
  EXPECT_EQ(store().getInt("CurrentTextureIndex"), 2);
  startPiece(assets);
  EXPECT_EQ(shownBy(object("Cycler")), "C");
}

TEST_F(PieceTest, TextureCyclerIgnoresAnEmptyListAndAStoredIndexBeyondIt) {
  PieceAssets assets(kCycler + std::string(R"(,
    {"name": "Empty", "components": [{"type": "Renderer", "mesh": "Box", "materials": ["Paint"]},
                                     {"type": "TextureChanger"}]})"));
  open();
  store().setInt("CurrentTextureIndex", 7);
  WarningCount warnings;
  startPiece(assets);
  EXPECT_EQ(shownBy(object("Cycler")), "A");  // the scene's own texture
  EXPECT_EQ(warnings.count(), 1u);
  auto* empty = object("Empty").getComponent<TextureChanger>();
  empty->ChangeTexture();
  empty->SaveTexture();
  EXPECT_EQ(shownBy(object("Empty")), "A");
  EXPECT_EQ(store().getInt("CurrentTextureIndex"), 7);
  // Stepping from beyond the list comes back into it.
  object("Cycler").getComponent<TextureChanger>()->ChangeTexture();
  EXPECT_EQ(shownBy(object("Cycler")), "C");
}

// An edited save may hold a negative index: the first press already lands on an entry, the one
// that follows the stored index counted round the list.
TEST_F(PieceTest, TextureCyclerStepsIntoTheListFromANegativeStoredIndex) {
  PieceAssets assets(kCycler);
  struct Case {
    int stored;
    const char* afterChange;
  };
  for (Case c : {Case{-1, "A"}, Case{-2, "C"}, Case{-3, "B"}, Case{-5, "C"},
                 Case{std::numeric_limits<int>::min(), "C"}}) {
    SCOPED_TRACE(c.stored);
    open();
    store().setInt("CurrentTextureIndex", c.stored);
    startPiece(assets);
    SceneObject& cycler = object("Cycler");
    EXPECT_EQ(shownBy(cycler), "A");  // nothing shown for the stored index itself
    cycler.getComponent<TextureChanger>()->ChangeTexture();
    EXPECT_EQ(shownBy(cycler), c.afterChange);
  }
}

}  // namespace
}  // namespace vorn::testing
