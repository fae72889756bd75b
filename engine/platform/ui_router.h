// Delivers pointer presses and keys to the UI: buttons (pressed look while held, click on release
// over the button), text entries (focus, typing, backspace, enter), on-screen pedals (held while
// the pressing pointer stays on them), the ad layer (the close button of a full-screen ad) and
// the back key.
//
// Back (Escape, the Android back key, a gamepad's B): ends an edit if one is going on, else closes
// a full-screen ad, else acts on the top-most open panel or screen only (the layer a touch would
// reach, see render::firstReachable): it clicks that layer's back or close button, the top-most
// visible, interactable button of the layer whose object carries the tag "Escape", and does
// nothing when the layer has none. So a panel over the HUD never lets the key through to the
// pause button beneath it. Scenes mark their back and close buttons with that tag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/adsdk/ad_sdk.h"
#include "engine/base/handle.h"
#include "engine/input/input.h"
#include "engine/render/ad_overlay.h"
#include "engine/render/ui_layout.h"

namespace vorn {

inline constexpr const char* kBackTag = "Escape";

class UiRouter {
 public:
  // Returns true when the press landed on the UI or the ad layer.
  bool pointerDown(int64_t key, Vec2 p, const render::UiLayout& ui, const render::AdOverlay& ads);
  void pointerUp(int64_t key, Vec2 p, const render::UiLayout& ui, const render::AdOverlay& ads,
                 adsdk::AdSdk* sdk);
  // Pointers still down (and where they are), once a frame: refreshes Button::pressed and the
  // pedals' held state against the current layout, forgets widgets that were destroyed, and ends
  // the edit of an entry that is no longer shown.
  void refresh(const std::vector<std::pair<int64_t, Vec2>>& down, const render::UiLayout& ui);
  // Every press ends without a click (window lost focus).
  void cancelAll();

  // The pedals' contribution to the vehicle controls this frame.
  VehicleControls pedalControls() const;

  // Text editing of the focused entry.
  TextEntry* focused() const { return focus_.get(); }
  void textInput(const std::string& utf8);
  void backspace();
  // Ends the edit: the entry's end-edit actions run and it loses focus.
  void endEdit();

  // The back key; true when something took it.
  bool back(const render::UiLayout& ui, adsdk::AdSdk* sdk);

 private:
  struct Capture {
    int64_t key;
    Handle<Button> button;
    Handle<TextEntry> entry;
    Handle<TouchPedal> pedal;
    bool adClose = false;
    bool over = true;
  };
  Capture* find(int64_t key);
  void focus(TextEntry* e);
  std::vector<Capture> captures_;
  Handle<TextEntry> focus_;
};

}  // namespace vorn
