// The player profile screen: name entry, gender and avatar choice, saved under "name" and "pic";
// the chosen avatar is shown on the main menu through its Profile_Pics.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace vorn {

class MainMenu_Vorn_Kx;
class SceneObject;
class TextLabel;

class Profile_Vorn_Kx : public Component {
 public:
  MainMenu_Vorn_Kx* Main = nullptr;
  std::string nameofplayer;  // the stored name, read again every frame
  std::string savename;      // the last typed name SetProfile stored
  SceneObject* savebutn = nullptr;
  // Held for the scene's own wiring; no operation touches these two.
  SceneObject* Profile_Panel = nullptr;
  SceneObject* MainMenu_Panel = nullptr;
  TextLabel* inputtext = nullptr;  // the name entry's text
  TextLabel* loadname = nullptr;
  TextLabel* editloadname = nullptr;
  // The mark on each of the profile's own avatar buttons, in the order of Main.Profile_Pics; the
  // stored avatar's mark is shown, so the pick is still marked when the profile opens again.
  std::vector<SceneObject*> AvatarHighlights;
  // Picks made on this visit of the hub; nothing clears them before the scene goes.
  bool image = false;
  bool gender = false;
  bool Name = false;

  void start() override;
  void update() override;

  void genderselect();
  void setName();
  void setprofilepic(const std::string& picname);
  void imgselect();
  void SetProfile();
  void edit();

 private:
  void showPicture(size_t index);
};

}  // namespace vorn
