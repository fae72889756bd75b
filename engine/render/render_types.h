// The component types that come with the window: on-screen pedals for touch play and the loading
// spinner. Both live in UI trees (under a Canvas, laid out by a Rect) and load in headless runs
// too, where they simply are not drawn.
#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace vorn {

// A press-and-hold control: "throttle", "brake", "left" or "right". Drawn like an image (colour
// times texture, pressedColor multiplied in while held); held while a pointer that pressed it
// stays down over it.
class TouchPedal : public Component {
 public:
  std::string control = "throttle";
  Color color{1, 1, 1, 0.5f};
  Color pressedColor{0.7f, 0.7f, 0.7f, 1};
  Texture* texture = nullptr;

  bool held() const { return held_; }
  void setHeld(bool on) { held_ = on; }

 private:
  bool held_ = false;
};

// A loading indicator that keeps turning while its object is visible. It counts unscaled time,
// so it turns while the game is paused (time scale 0). Without a texture it draws a ring of dots.
class Spinner : public Component {
 public:
  float speed = 300;  // degrees per second, clockwise
  Color color{1, 1, 1, 1};
  Texture* texture = nullptr;
  int dots = 10;

  void update() override;
  float angle() const { return angle_; }  // degrees, 0..360

 private:
  float angle_ = 0;
};

// Registers TouchPedal, Spinner and ParticleEmitter with their scene fields.
void registerRenderTypes(TypeRegistry& registry);

}  // namespace vorn
