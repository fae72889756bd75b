// The click a button press makes. One sits in each scene with buttons, on an object with the
// click's SoundSource (group "ui"); every press of a visible, interactable button plays the most
// recently created live one, unless the button opts out (its clickSound flag: a horn button that
// sounds its horn, say).
#pragma once

#include "engine/base/handle.h"
#include "engine/scene/component.h"

namespace vorn {

class SoundSource;

class UiClickSound : public Component {
 public:
  SoundSource* source = nullptr;  // the one on its own object when empty

  void awake() override;
  // Plays the live click, if any scene has one.
  static void play();

 private:
  inline static Handle<UiClickSound> live_;
};

}  // namespace vorn
