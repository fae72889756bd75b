// The level select screen: opens the buttons of completed levels, records the chosen level in the
// class-wide LevelNo (read by the gameplay scene) and loads the gameplay scene 4 s later.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vorn {

class SceneObject;

class Levels_Vorn_Kx : public Component {
 public:
  // The level to play, 0-based. Inline so gameplay can read it without linking the menus library.
  inline static int LevelNo = 0;

  std::vector<SceneObject*> LevelButton;  // entry i is opened by "Level" + i reading 1
  SceneObject* Loading = nullptr;         // loading panel

  void start() override;
  void SelectLevel(int Level);
  TimedSequence Loading1();
};

}  // namespace vorn
