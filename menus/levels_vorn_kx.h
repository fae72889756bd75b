// The level select screen: opens the buttons of completed levels, shows each level's best time and
// medal on its button, records the chosen level in the class-wide LevelNo (read by the gameplay
// scene) and loads the gameplay scene 4 s later.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vorn {

class SceneObject;
class TextLabel;

class Levels_Vorn_Kx : public Component {
 public:
  // The level to play, 0-based. Inline so gameplay can read it without linking the menus library.
  inline static int LevelNo = 0;

  std::vector<SceneObject*> LevelButton;  // entry i is opened by "Level" + i reading 1
  SceneObject* Loading = nullptr;         // loading panel
  // Entry k on level k's own button: shown once the level has a best time / a medal.
  std::vector<TextLabel*> BestTimes;
  std::vector<TextLabel*> Medals;

  void start() override;
  void SelectLevel(int Level);
  TimedSequence Loading1();

 private:
  void showRecords();
};

}  // namespace vorn
