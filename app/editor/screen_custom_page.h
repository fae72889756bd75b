// The level select's page of the player's own levels: each with its best time and medal, and
// only those a check has proven offered for play. Playing one is a play of a custom level
// (custom_play.h); coming back from it, or from the editor, opens the level select again.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace vorn {

class Button;
class SceneObject;
class TextLabel;

class CustomLevelsPage : public Component {
 public:
  // Set when the hub is left for the editor or a custom run: the hub opens on the level select.
  inline static bool ReturnToLevels = false;

  SceneObject* LevelSelect = nullptr;  // the level select screen
  SceneObject* MainMenu = nullptr;     // the main menu screen, hidden when coming back
  SceneObject* Page = nullptr;         // the page of custom levels
  SceneObject* Loading = nullptr;
  TextLabel* PageText = nullptr;  // "3 levels of your own" / how to make one
  // Entry i: a button with children Name, Best and Medal (text labels).
  std::vector<SceneObject*> Entries;

  void start() override;
  void ShowPage();
  void Build();  // to the editor
  void PlayCustom(int entry);

 private:
  std::vector<std::string> names_;  // entry i's level
};

}  // namespace vorn
