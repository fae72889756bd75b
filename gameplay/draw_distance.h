// The graphics-quality setting's part that the level itself can apply: how far its driving
// cameras see. High keeps the scene's far plane, medium halves it, low quarters it; read every
// frame, so a change from the pause panel applies at once.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vorn {

class Camera;
class GamePlay_Vorn_Kx;

class DrawDistance : public Component {
 public:
  GamePlay_Vorn_Kx* game = nullptr;

  void start() override;
  void update() override;

  // Share of the scene's far plane kept at a stored quality (0 high, 1 medium, 2 low; anything
  // else reads as high).
  static float shareFor(int quality);

 private:
  struct Seen {
    Camera* camera;
    float farPlane;  // as the scene gave it
  };
  std::vector<Seen> cameras_;
  int applied_ = 0;
};

}  // namespace vorn
