#include "app/scene_table.h"

namespace vorn {

std::vector<SceneEntry> gameSceneTable() {
  // The splash scene comes first: it is where a normal start begins.
  return {
      {"SplashVorn1", "scenes/splash.json"},
      {"MainMenuVorn1", "scenes/main_menu.json"},
      {"GamePlayVorn1", "scenes/gameplay.json"},
      // The garage's way back: the hub again, so Back returns to the main menu.
      {"Mainmenu", "scenes/main_menu.json"},
      // The level editor, reached from the level select's Build.
      {"LevelEditorVorn1", "scenes/level_editor.json"},
  };
}

}  // namespace vorn
