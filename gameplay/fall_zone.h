// A trigger volume below a level's track: a player vehicle falling into it fails the level, unless
// the level is already being left.
#pragma once

#include "engine/scene/component.h"

namespace vorn {

class GamePlay_Vorn_Kx;

class FallZone : public Component {
 public:
  GamePlay_Vorn_Kx* game = nullptr;

  void onTriggerEnter(SceneObject& body) override;
};

}  // namespace vorn
