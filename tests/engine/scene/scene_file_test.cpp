// Scene files that load: includes placed where they stand, relative object paths, button actions
// and shared materials with a renderer's own copies (fixtures/runtime_wiring*.json).
#include <gtest/gtest.h>

#include "engine/scene/components/renderer.h"
#include "engine/ui/widgets.h"
#include "runtime_fixture.h"

namespace vorn::testing {
namespace {

using Lines = std::vector<std::string>;

class SceneFileTest : public ::testing::Test, public RuntimeHarness {
 protected:
  SceneFileTest() : RuntimeHarness(VORN_SOURCE_DIR "/assets") {
    rt().setSceneTable({{"Wiring", "scenes/fixtures/runtime_wiring.json"}});
    EXPECT_TRUE(rt().loadSceneNow("Wiring")) << rt().fatalError();
    take();
  }
  Scene& scene() { return *rt().activeScene(); }
  SceneObject* at(const std::string& path) {
    SceneObject* o = scene().find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  static Lines names(const std::vector<std::unique_ptr<SceneObject>>& objects) {
    Lines out;
    for (auto& o : objects) out.push_back(o->name());
    return out;
  }
};

TEST_F(SceneFileTest, IncludedObjectsStandWhereTheIncludeStood) {
  EXPECT_EQ(names(scene().roots()), Lines({"First", "Canvas", "Last", "Fields", "Cars"}));
  EXPECT_EQ(names(at("Last")->children()), Lines({"Before", "Pickup", "Spare", "After"}));
  SceneObject* pickup = at("Last/Pickup");
  EXPECT_EQ(pickup->tag(), "Coin");
  EXPECT_EQ(pickup->parent(), at("Last"));
  EXPECT_EQ(pickup->scene(), &scene());
}

TEST_F(SceneFileTest, FieldsTakeTheirValuesAndPathsResolveRelativeToTheHolder) {
  Probe* all = at("Fields")->getComponent<Probe>();
  EXPECT_EQ(all->label, "all kinds");
  EXPECT_EQ(all->number, -42);
  EXPECT_EQ(all->speed, 2.5f);
  EXPECT_TRUE(all->flag);
  EXPECT_EQ(all->offset, Vec3(1, -2, 3.5f));
  EXPECT_EQ(all->ints, std::vector<int>({3, 1, 2}));
  EXPECT_EQ(all->words, Lines({"a", "b"}));
  EXPECT_EQ(all->texture, scene().assets().texture("Blue"));
  EXPECT_EQ(all->targets, std::vector<SceneObject*>({nullptr, at("Last/Pickup")}));

  Probe* holder = at("Canvas/Holder")->getComponent<Probe>();
  EXPECT_EQ(holder->target, at("Canvas/Holder"));
  EXPECT_EQ(holder->targets,
            std::vector<SceneObject*>({at("Canvas/Holder/Inner"), at("Canvas/Receiver"),
                                       at("Last/Pickup"), at("Canvas/Holder/Inner/Deep")}));
  EXPECT_EQ(holder->peer, at("Canvas/Receiver")->getComponent<Probe>());
}

TEST_F(SceneFileTest, OnClickCallsHandlersWithTheirArgumentsAndSetsActiveFlags) {
  SceneObject* panel = at("Canvas/Panel");
  SceneObject* buttons = at("Canvas/Buttons");
  ASSERT_FALSE(panel->activeSelf());
  Button* go = at("Canvas/Buttons/Go")->getComponent<Button>();
  ASSERT_TRUE(go->click());
  // A call without a target goes to the first Probe in scene order, though it is inactive.
  EXPECT_EQ(take(), Lines({"First.Ping", "Receiver.SetNumber 7", "Receiver.SetLabel hello"}));
  Probe* receiver = at("Canvas/Receiver")->getComponent<Probe>();
  EXPECT_EQ(receiver->number, 7);
  EXPECT_EQ(receiver->label, "hello");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(buttons->activeSelf()) << "\"..\" is the button's parent";

  // Now hidden, the button does nothing.
  EXPECT_FALSE(go->click());
  EXPECT_TRUE(take().empty());
  buttons->setActive(true);
  go->interactable = false;
  EXPECT_FALSE(go->click());
  EXPECT_TRUE(take().empty());
}

TEST_F(SceneFileTest, MaterialsAreSharedUntilARendererTakesItsOwnCopies) {
  AssetLibrary& assets = scene().assets();
  Material* paint = assets.material("Paint");
  Texture* red = assets.texture("Red");
  Texture* blue = assets.texture("Blue");
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(paint->mainTexture, red);
  EXPECT_EQ(assets.material("Trim")->mainTexture, blue) << "a texture of the including file";
  Renderer* a = at("Cars/CarA")->getComponent<Renderer>();
  Renderer* b = at("Cars/CarB")->getComponent<Renderer>();
  EXPECT_EQ(a->mesh, assets.mesh("Body"));
  EXPECT_EQ(a->mesh->size, Vec3(2, 1, 4));

  // Changing the shared material changes every model drawn with it.
  paint->mainTexture = blue;
  EXPECT_EQ(a->materialAt(0)->mainTexture, blue);
  EXPECT_EQ(b->materialAt(0)->mainTexture, blue);

  // Own copies are made for every slot of that renderer only, starting as the shared ones were.
  Material* own = a->ownMaterial(0);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, paint);
  EXPECT_EQ(a->ownMaterial(0), own) << "made once";
  EXPECT_EQ(own->mainTexture, blue);
  own->mainTexture = red;
  EXPECT_EQ(a->materialAt(0)->mainTexture, red);
  EXPECT_EQ(b->materialAt(0), paint);
  EXPECT_EQ(paint->mainTexture, blue);
  EXPECT_NE(a->materialAt(1), assets.material("Trim"));
  EXPECT_EQ(a->materialAt(1)->mainTexture, blue);
  EXPECT_FALSE(b->hasOwnMaterials());

  // Slots past the end are nothing, never a read out of bounds.
  EXPECT_EQ(a->ownMaterial(2), nullptr);
  EXPECT_EQ(a->materialAt(2), nullptr);
  EXPECT_EQ(b->materialAt(1), nullptr);

  // A slot added after the copies were made draws shared until its own copy is asked for.
  a->materials.push_back(paint);
  EXPECT_EQ(a->materialAt(2), paint);
  Material* third = a->ownMaterial(2);
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third, paint);
  EXPECT_EQ(a->materialAt(2), third);
  EXPECT_EQ(a->ownMaterial(0), own) << "the earlier copies stay";
}

}  // namespace
}  // namespace vorn::testing
