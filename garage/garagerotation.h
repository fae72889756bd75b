// The showroom turntable: keeps one object turning about its own up axis at a fixed speed in
// game time, on the physics step, so it stands still while the game is paused.
#pragma once

#include "engine/scene/component.h"

namespace vorn {

class SceneObject;

class garagerotation : public Component {
 public:
  SceneObject* toRotate = nullptr;
  float rotatespeed =
      0;  // degrees per second of game time; positive is the runtime's positive sense

  void fixedUpdate() override;
};

}  // namespace vorn
