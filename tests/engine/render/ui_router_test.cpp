// Pointer presses and keys reaching the widgets: click on release over the button, pressed look,
// locked buttons, pedals, text editing, the back key and the ad layer shielding the UI.
#include "engine/platform/ui_router.h"

#include <gtest/gtest.h>

#include "engine/scene/type_registry.h"
#include "engine/scene/ui_action.h"
#include "tests/engine/render/ui_test_scene.h"

namespace vorn {
namespace {

using test::box;
using test::element;

// The router's effects are observed through a component that counts how often its handlers run.
// The fixture registers those handlers, binds them to widgets as actions, and sends pointer
// events, typed text and the back key through a single UiRouter. The router keeps state between
// calls: which widget each pointer went down on, which entry has the focus, and what the pedals
// last gave. A press starts with pointerDown, refresh tells where the held pointers are now, and
// pointerUp finishes it, each against a layout made at that moment.
class Counter : public Component {
 public:
  int hits = 0, edits = 0, changes = 0;
  void Hit() { ++hits; }
  void Edit() { ++edits; }
  void Change() { ++changes; }
};

class UiRouterTest : public ::testing::Test {
 protected:
  // The type has to be registered before call() is used, since that looks up both the type and its
  // handler by name.
  void SetUp() override {
    registry_.add<Counter>("Counter")
        .handler("Hit", &Counter::Hit)
        .handler("Edit", &Counter::Edit)
        .handler("Change", &Counter::Change);
    counter_ = scene_.addRoot(std::make_unique<SceneObject>("Counter"))->add<Counter>();
    canvas_ = test::canvasRoot(scene_, "Canvas");
  }

  UiAction call(const char* handler) {
    UiAction a;
    a.type = registry_.find("Counter");
    a.handler = a.type->handler(handler);
    a.target = counter_;
    return a;
  }
  Button* button(const char* name, test::RectPlace r) {
    SceneObject* o = element(*canvas_, name, r);
    o->add<Image>();
    Button* b = o->add<Button>();
    b->onClick.push_back(call("Hit"));
    return b;
  }
  // The layout is built afresh on each call, so a widget hidden or shown between two events is
  // seen that way by the next one.
  render::UiLayout ui() { return render::layoutUi({&scene_}, 1280, 720); }
  bool down(int64_t key, Vec2 p) { return router_.pointerDown(key, p, ui(), ads_); }
  void up(int64_t key, Vec2 p) { router_.pointerUp(key, p, ui(), ads_, nullptr); }

  TypeRegistry registry_;
  Scene scene_{"UI", 0};
  Counter* counter_ = nullptr;
  SceneObject* canvas_ = nullptr;
  render::AdOverlay ads_;
  // Declared last, the router is destroyed first, while the scene that holds its focused widget
  // still exists.
  UiRouter router_;
};

TEST_F(UiRouterTest, ButtonClicksOnReleaseOverIt) {
  Button* b = button("Go", box(100, 100, 200, 100));
  EXPECT_TRUE(down(1, {150, 150}));
  EXPECT_TRUE(b->pressed);
  EXPECT_EQ(counter_->hits, 0) << "clicks happen on release";
  up(1, {160, 160});
  EXPECT_EQ(counter_->hits, 1);
  EXPECT_FALSE(b->pressed);

  // Dragged off: not pressed while away, no click when released away.
  down(1, {150, 150});
  router_.refresh({{1, {600, 600}}}, ui());
  EXPECT_FALSE(b->pressed);
  router_.refresh({{1, {150, 150}}}, ui());
  EXPECT_TRUE(b->pressed);
  // The refresh before left the button looking pressed, yet there is no click: the place of the
  // release decides, not the last look.
  up(1, {600, 600});
  EXPECT_EQ(counter_->hits, 1);

  // A press outside every widget is not on the UI.
  EXPECT_FALSE(down(2, {900, 600}));
  up(2, {150, 150});
  EXPECT_EQ(counter_->hits, 1) << "a release over a button it was not pressed on clicked it";
}

TEST_F(UiRouterTest, LockedHiddenOrBlockedButtonsDoNotClick) {
  Button* b = button("Go", box(100, 100, 200, 100));
  b->interactable = false;
  EXPECT_TRUE(down(1, {150, 150})) << "a locked button still takes the press from the camera";
  EXPECT_FALSE(b->pressed);
  up(1, {150, 150});
  EXPECT_EQ(counter_->hits, 0);

  b->interactable = true;
  down(1, {150, 150});
  b->object().setActive(false);  // hidden while held
  // The layout for this release no longer contains the button, so the press that began on it ends
  // without a click.
  up(1, {150, 150});
  EXPECT_EQ(counter_->hits, 0);

  b->object().setActive(true);
  ads_.banners.push_back({1, {120, 120, 60, 20}, "Test Ad"});
  // The banner spans 120 to 180 across and 120 to 140 up, so this point lies on it and on the
  // button at once. The press counts as on the UI but goes no further than the ad.
  EXPECT_TRUE(down(1, {130, 130}));
  up(1, {130, 130});
  EXPECT_EQ(counter_->hits, 0) << "a press on a banner reached the button under it";
}

TEST_F(UiRouterTest, PedalsHoldWhileTheirPointerStaysOnThem) {
  auto pedal = [&](const char* name, const char* control, float x) {
    auto* p = element(*canvas_, name, box(x, 0, 100, 100))->add<TouchPedal>();
    p->control = control;
    return p;
  };
  TouchPedal* gas = pedal("Gas", "throttle", 1100);
  pedal("Left", "left", 0);
  pedal("Brake", "brake", 900);
  EXPECT_TRUE(down(10, {1150, 50}));
  EXPECT_TRUE(down(11, {50, 50}));
  // The pedal values come from refresh, which gets all held pointers together; two fingers
  // therefore give throttle and steering at the same time.
  router_.refresh({{10, {1150, 50}}, {11, {50, 50}}}, ui());
  EXPECT_EQ(router_.pedalControls(), (VehicleControls{1, 0, -1}));
  EXPECT_TRUE(gas->held());
  // The pedal ends at a height of 100 and the finger is now at 300. It lets go of the throttle
  // without being lifted, while the other finger goes on steering.
  router_.refresh({{10, {1150, 300}}, {11, {50, 50}}}, ui());  // slid off the gas
  EXPECT_EQ(router_.pedalControls(), (VehicleControls{0, 0, -1}));
  EXPECT_FALSE(gas->held());
  up(11, {50, 50});
  router_.refresh({{10, {1150, 300}}}, ui());
  EXPECT_EQ(router_.pedalControls(), VehicleControls{});
}

TEST_F(UiRouterTest, TextEntryFocusTypingAndEndEdit) {
  SceneObject* o = element(*canvas_, "Name", box(400, 400, 300, 60));
  o->add<Image>();
  auto* e = o->add<TextEntry>();
  // The limit counts characters, not bytes: the euro sign takes three bytes in UTF-8 but uses up
  // one of the four places.
  e->characterLimit = 4;
  e->label = element(*o, "Label", {{0, 0, 1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->add<TextLabel>();
  e->onEndEdit.push_back(call("Edit"));
  e->onValueChanged.push_back(call("Change"));

  router_.textInput("a");
  EXPECT_EQ(e->text, "") << "typed into an entry that was never focused";
  down(1, {450, 420});
  up(1, {450, 420});
  ASSERT_EQ(router_.focused(), e);
  EXPECT_TRUE(e->focused);
  router_.textInput("€u");
  // Two places are left, so "ro" fits and the rest is dropped. The call still raises a single
  // change event, as the count of two below shows.
  router_.textInput("ro!!");
  EXPECT_EQ(e->text, "€uro");
  EXPECT_EQ(e->label->text, "€uro");
  router_.textInput("x");  // full: nothing changes, no event
  EXPECT_EQ(counter_->changes, 2);
  router_.backspace();
  router_.backspace();
  router_.backspace();
  EXPECT_EQ(e->text, "€");
  // One backspace removes the whole three-byte character. Four of the five calls change the text,
  // which takes the count from 2 to 6; the one on the empty text raises nothing.
  router_.backspace();
  EXPECT_EQ(e->text, "");
  router_.backspace();  // nothing left
  EXPECT_EQ(counter_->changes, 6);
  EXPECT_EQ(counter_->edits, 0);

  router_.textInput("Bo");
  router_.endEdit();
  EXPECT_EQ(counter_->edits, 1);
  EXPECT_FALSE(e->focused);
  router_.textInput("b");
  EXPECT_EQ(e->text, "Bo");

  // Pressing somewhere else ends an edit as well.
  down(1, {450, 420});
  up(1, {450, 420});
  // This point is outside the entry, and the press alone ends the edit, before any release.
  down(2, {50, 650});
  EXPECT_EQ(counter_->edits, 2);
  EXPECT_EQ(router_.focused(), nullptr);

  // So does hiding the entry while it is edited.
  down(1, {450, 420});
  up(1, {450, 420});
  o->setActive(false);
  // Hiding the entry sends the router no event; the refresh with the new layout is where it gives
  // up the focus and ends the edit.
  router_.refresh({}, ui());
  EXPECT_EQ(counter_->edits, 3);
  EXPECT_EQ(router_.focused(), nullptr);
}

TEST_F(UiRouterTest, BackClicksAVisibleInteractableEscapeButton) {
  Button* hidden = button("HiddenBack", box(0, 0, 10, 10));
  hidden->object().setTag(kBackTag);
  hidden->object().setActive(false);
  Button* locked = button("LockedBack", box(0, 0, 10, 10));
  locked->object().setTag(kBackTag);
  locked->interactable = false;
  // Neither button qualifies, one being hidden and the other locked, so back reports that the key
  // was not used.
  EXPECT_FALSE(router_.back(ui(), nullptr));
  Button* live = button("Back", box(0, 0, 10, 10));
  live->object().setTag(kBackTag);
  live->onClick.push_back(call("Hit"));  // two hits per click tell it apart
  EXPECT_TRUE(router_.back(ui(), nullptr));
  EXPECT_EQ(counter_->hits, 2);
}

// A panel that covers the window takes the key: its own close button if it has one, and never a
// back button of the screen beneath it. A panel that covers only part of the window does not.
TEST_F(UiRouterTest, BackActsOnTheTopMostPanelOnly) {
  Button* screenBack = button("ScreenBack", box(0, 0, 10, 10));
  screenBack->object().setTag(kBackTag);
  SceneObject* popup = element(*canvas_, "Popup", box(400, 200, 300, 200));
  popup->add<Image>();
  // Anchors from 0 to 1 with no inset make the panel cover the whole canvas, and being added after
  // the popup it lies on top.
  SceneObject* panel = element(*canvas_, "Panel", {{0, 0, 1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  panel->add<Image>();
  EXPECT_FALSE(router_.back(ui(), nullptr)) << "a covering panel without a close button";
  EXPECT_EQ(counter_->hits, 0);

  SceneObject* closeObject = element(*panel, "Close", box(20, 20, 10, 10));
  closeObject->add<Image>();
  closeObject->setTag(kBackTag);
  Button* close = closeObject->add<Button>();
  // Two hits per click tell this button from the screen's, which adds one. A total of 2 therefore
  // means that the panel's button was clicked and the other was not.
  close->onClick = {call("Hit"), call("Hit")};
  EXPECT_TRUE(router_.back(ui(), nullptr));
  EXPECT_EQ(counter_->hits, 2) << "the panel's own close button, once";

  panel->setActive(false);
  EXPECT_TRUE(router_.back(ui(), nullptr));
  EXPECT_EQ(counter_->hits, 3) << "under a partial popup the screen's back button still takes it";
  EXPECT_NE(popup, nullptr);
}

}  // namespace
}  // namespace vorn
