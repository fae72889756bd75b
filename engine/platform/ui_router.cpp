/*
 * Routes presses, releases and typed text to the widgets and the ad overlay. pointerDown() records
 * what a press landed on as a capture, refresh() updates its held look while the pointer moves,
 * and pointerUp() takes the capture away and performs the click, focus or ad close. Text input and
 * the back action work on the focused entry instead. Widgets are held through handles, so each use
 * first checks that the widget still exists.
 */
#include "engine/platform/ui_router.h"

#include <algorithm>

#include "engine/scene/ui_action.h"

namespace vorn {

UiRouter::Capture* UiRouter::find(int64_t key) {
  for (Capture& c : captures_)
    if (c.key == key) return &c;
  return nullptr;
}

bool UiRouter::pointerDown(int64_t key, Vec2 p, const render::UiLayout& ui,
                           const render::AdOverlay& ads) {
  // The key is already captured, so its release was missed. The old widget is let go without a
  // click before the new press is handled.
  if (Capture* old = find(key)) {
    if (Button* b = old->button.get()) b->pressed = false;
    if (TouchPedal* t = old->pedal.get()) t->setHeld(false);
    captures_.erase(captures_.begin() + (old - captures_.data()));
  }
  if (ads.catches(p)) {
    // The ad takes the press either way, but only its close button is captured; elsewhere the
    // press is swallowed and has no later effect.
    if (ads.onCloseButton(p)) captures_.push_back({key, {}, {}, {}, true});
    return true;
  }
  render::UiHit hit = render::hitTest(ui, p);
  // A press anywhere but on the entry being edited ends the edit, as leaving a field does.
  if (focus_ && hit.widget != focus_.get()) endEdit();
  if (!hit.onUi) return false;
  Capture c{key, {}, {}, {}};
  if (auto* b = dynamic_cast<Button*>(hit.widget)) {
    // A disabled widget still blocks what lies behind it, so the press counts as on the UI but
    // captures nothing.
    if (!b->interactable) return true;
    b->pressed = true;
    c.button = b->handleAs<Button>();
  } else if (auto* e = dynamic_cast<TextEntry*>(hit.widget)) {
    if (!e->interactable) return true;
    c.entry = e->handleAs<TextEntry>();
  } else if (auto* t = dynamic_cast<TouchPedal*>(hit.widget)) {
    t->setHeld(true);
    c.pedal = t->handleAs<TouchPedal>();
  } else {
    return true;
  }
  captures_.push_back(c);
  return true;
}

void UiRouter::pointerUp(int64_t key, Vec2 p, const render::UiLayout& ui,
                         const render::AdOverlay& ads, adsdk::AdSdk* sdk) {
  Capture* found = find(key);
  if (!found) return;
  // Copied and removed before anything runs, so actions started by the click no longer find this
  // capture.
  Capture c = *found;
  captures_.erase(captures_.begin() + (found - captures_.data()));
  // Tested against the current layout, since the widget may have moved or vanished since the
  // press.
  auto inside = [&](const Component* w) {
    int i = ui.find(w);
    return i >= 0 && ui.nodes[static_cast<size_t>(i)].rect.contains(p);
  };
  if (c.adClose) {
    // The release must be on the close button too, so sliding off it cancels.
    if (ads.onCloseButton(p) && sdk) sdk->closeShownAd();
    return;
  }
  if (TouchPedal* t = c.pedal.get()) t->setHeld(false);
  if (TextEntry* e = c.entry.get(); e && inside(e)) focus(e);
  if (Button* b = c.button.get()) {
    b->pressed = false;
    // A release over an ad banner or cover never clicks what lies under it.
    if (inside(b) && !ads.catches(p)) b->click();
  }
}

void UiRouter::refresh(const std::vector<std::pair<int64_t, Vec2>>& down,
                       const render::UiLayout& ui) {
  // An entry that was hidden while being edited stops taking keys.
  if (TextEntry* e = focus_.get(); e && ui.find(e) < 0) endEdit();
  std::vector<Capture> keep;
  for (Capture& c : captures_) {
    // Pointers are matched by key; one no longer in the list has been released or lost, and its
    // capture ends without a click.
    auto it = std::find_if(down.begin(), down.end(), [&](auto& d) { return d.first == c.key; });
    bool stillDown = it != down.end();
    auto over = [&](const Component* w) {
      int i = ui.find(w);
      return stillDown && i >= 0 && ui.nodes[static_cast<size_t>(i)].rect.contains(it->second);
    };
    // Sliding off a button shows it released, and sliding back shows it pressed again. Pedals
    // follow the pointer in the same way.
    if (Button* b = c.button.get()) b->pressed = b->interactable && over(b);
    if (TouchPedal* t = c.pedal.get()) t->setHeld(over(t));
    if (!stillDown) {
      if (Button* b = c.button.get()) b->pressed = false;
      continue;
    }
    // A capture whose widget has been destroyed has only empty handles and is dropped.
    if (c.adClose || c.button || c.entry || c.pedal) keep.push_back(c);
  }
  captures_ = std::move(keep);
}

// Lets go of everything without clicking. The entry being edited keeps its focus.
void UiRouter::cancelAll() {
  for (Capture& c : captures_) {
    if (Button* b = c.button.get()) b->pressed = false;
    if (TouchPedal* t = c.pedal.get()) t->setHeld(false);
  }
  captures_.clear();
}

VehicleControls UiRouter::pedalControls() const {
  VehicleControls v;
  for (const Capture& c : captures_) {
    TouchPedal* t = c.pedal.get();
    if (!t || !t->held()) continue;
    if (t->control == "throttle")
      v.throttle = 1;
    else if (t->control == "brake")
      v.brake = 1;
    else if (t->control == "left")
      v.steer -= 1;
    else if (t->control == "right")
      v.steer += 1;
  }
  v.steer = std::clamp(v.steer, -1.0f, 1.0f);
  return v;
}

void UiRouter::focus(TextEntry* e) {
  if (focus_.get() == e) return;
  // The old entry finishes its edit, with its actions, before the new one takes the keys.
  if (focus_) endEdit();
  focus_ = e->handleAs<TextEntry>();
  e->focused = true;
}

void UiRouter::textInput(const std::string& utf8) {
  TextEntry* e = focus_.get();
  if (!e || !e->interactable) return;
  std::string next = limitCodePoints(e->text + utf8, e->characterLimit);
  // At the character limit nothing changes, so the change actions do not run.
  if (next == e->text) return;
  e->setText(next);
  runActions(e->onValueChanged);
}

void UiRouter::backspace() {
  TextEntry* e = focus_.get();
  if (!e || !e->interactable || e->text.empty()) return;
  std::string next = e->text;
  // Drop continuation bytes, then the lead byte of the last character.
  while (!next.empty() && (static_cast<unsigned char>(next.back()) & 0xC0) == 0x80) next.pop_back();
  // For é, stored as C3 A9, the loop removes A9 and this removes C3.
  if (!next.empty()) next.pop_back();
  e->setText(next);
  runActions(e->onValueChanged);
}

void UiRouter::endEdit() {
  TextEntry* e = focus_.get();
  // Cleared before the actions run, so one that ends the edit again finds nothing to end.
  focus_.reset();
  if (!e) return;
  e->focused = false;
  runActions(e->onEndEdit);
}

// Takes the first that applies: end an edit, close a full-screen ad, or click a button tagged for
// back. False tells the caller that nothing used it.
bool UiRouter::back(const render::UiLayout& ui, adsdk::AdSdk* sdk) {
  if (focus_) {
    endEdit();
    return true;
  }
  if (sdk && sdk->fullScreenAdShowing()) return sdk->closeShownAd();
  const size_t first = render::firstReachable(ui);
  // Runs from the last node down to first inclusive: with 5 nodes and first = 2 it tries 4, 3, 2.
  // Nodes before first cannot be reached and are skipped.
  for (size_t i = ui.nodes.size(); i-- > first;) {
    const render::UiNode& n = ui.nodes[i];
    if (n.button && n.button->interactable && n.object->compareTag(kBackTag))
      return n.button->click();
  }
  return false;
}

}  // namespace vorn
