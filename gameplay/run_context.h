// What the HUD, the flip reset, the countdown and the chase camera share about the run under way:
// the level's root object, the driven vehicle and the level's route, read from the level
// controller's lists by the chosen level and vehicle.
#pragma once

#include <vector>

namespace vorn {

class GamePlay_Vorn_Kx;
class LevelRoute;
class SceneObject;
class Vehicle;

struct RunContext {
  SceneObject* level = nullptr;       // Levels[LevelNo]
  SceneObject* vehicle = nullptr;     // Players[_index]
  Vehicle* drive = nullptr;           // the Vehicle component on it
  const LevelRoute* route = nullptr;  // on the level's root; null when the level has none
  int levelNo = -1;
};

// Null members for whatever the lists do not hold; no warnings (the controller's start already
// reported a level or vehicle outside its lists).
RunContext currentRun(const GamePlay_Vorn_Kx* game);

// The level's objects carrying `tag`, in scene order, below `level` (none for a null level).
std::vector<SceneObject*> taggedBelow(SceneObject* level, const char* tag);

}  // namespace vorn
