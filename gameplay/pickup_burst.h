// What a pickup looks like as it goes: the level hides a coin or a coin box at once, so a stand-in
// takes its place for a moment. A coin's stand-in rises, spins and fades out where the coin was
// (its own copy of the coin's material, so no other coin fades with it); a coin box bursts into
// pieces that fly apart and fall. Drawing only: the stand-ins have no bodies and no tags, and the
// pickups themselves are left exactly as the level's rules left them.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace vorn {

class GamePlay_Vorn_Kx;
class SceneObject;

class PickupBurst : public Component {
 public:
  GamePlay_Vorn_Kx* game = nullptr;
  SceneObject* CoinPop = nullptr;       // drawn like a coin
  std::vector<SceneObject*> BoxPieces;  // drawn like bits of a crate
  float popSeconds = 0.45f;
  float burstSeconds = 0.8f;

  void start() override;
  void update() override;

  // For tests: the stand-ins under way.
  bool popping() const { return popAge_ < popSeconds; }
  bool bursting() const { return burstAge_ < burstSeconds; }
  // The coin stand-in's opacity now: 1 as the coin is taken, falling to 0 as the pop ends.
  float popAlpha() const;

 private:
  struct Watched {
    SceneObject* object;
    bool wasActive;
  };
  void animate(double dt);
  std::vector<Watched> coins_, boxes_;
  Vec3 popFrom_{}, burstFrom_{};
  Quat popTurn_{};
  Vec3 popScale_{1, 1, 1};
  Color popColor_{};
  double popAge_ = 1e9, burstAge_ = 1e9;
};

}  // namespace vorn
