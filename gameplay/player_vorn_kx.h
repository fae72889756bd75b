// Sits on each drivable vehicle of the level: picks up coins and coin boxes, and at the finish
// slows the vehicle, pays the level's coins and starts the completion of the level.
#pragma once

#include "engine/scene/component.h"

namespace vorn {

class GamePlay_Vorn_Kx;
class SoundSource;

class Player_Vorn_Kx : public Component {
 public:
  GamePlay_Vorn_Kx* game = nullptr;

  static constexpr float kFinishDrag = 7.5f;  // 1/s: the vehicle rolls out within a few metres

  void onTriggerEnter(SceneObject& trigger) override;

 private:
  void finish(SceneObject& zone);
  void pickUp(SceneObject& pickup, SoundSource* sound);
};

}  // namespace vorn
