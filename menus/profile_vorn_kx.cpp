#include "menus/profile_vorn_kx.h"

#include <string>

#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "menus/main_menu_vorn_kx.h"

namespace vorn {

void Profile_Vorn_Kx::start() {
  imgselect();
}

void Profile_Vorn_Kx::update() {
  if (image && Name && gender && savebutn) savebutn->setActive(true);
  nameofplayer = prefs().getString(keys::name, kDefaultPlayerName);
  if (loadname) loadname->text = nameofplayer;
  if (editloadname) editloadname->text = nameofplayer;
}

void Profile_Vorn_Kx::genderselect() {
  gender = true;
}

void Profile_Vorn_Kx::setName() {
  Name = true;
}

void Profile_Vorn_Kx::setprofilepic(const std::string& picname) {
  image = true;
  // Stored as given, even an id no picture answers to; imgselect then leaves the pictures alone.
  prefs().setString(keys::pic, picname);
  imgselect();
}

void Profile_Vorn_Kx::imgselect() {
  const std::string pic = prefs().getString(keys::pic);
  // Exact, case-sensitive ids, in the order of the menu's Profile_Pics.
  if (pic == "Girl1") showPicture(0);
  if (pic == "Girl2") showPicture(1);
  if (pic == "Girl3") showPicture(2);
  if (pic == "Boy1") showPicture(3);
  if (pic == "Boy2") showPicture(4);
  if (pic == "Boy3") showPicture(5);
}

void Profile_Vorn_Kx::showPicture(size_t index) {
  for (size_t i = 0; i < AvatarHighlights.size(); ++i)
    if (SceneObject* h = AvatarHighlights[i]) h->setActive(i == index);
  if (!Main || index >= Main->Profile_Pics.size()) {
    Log::warning("Profile_Vorn_Kx: no avatar picture " + std::to_string(index) +
                 " in Main.Profile_Pics");
    return;
  }
  for (size_t i = 0; i < Main->Profile_Pics.size(); ++i)
    if (SceneObject* p = Main->Profile_Pics[i]) p->setActive(i == index);
}

void Profile_Vorn_Kx::SetProfile() {
  const std::string typed = inputtext ? inputtext->text : std::string();
  if (!typed.empty()) {
    // As typed: blanks and any other characters are a name too.
    savename = typed;
    prefs().setString(keys::name, typed);
  } else if (editloadname) {
    // The label shows the stored name (or the default), so an empty entry keeps what is stored.
    prefs().setString(keys::name, editloadname->text);
  }
}

void Profile_Vorn_Kx::edit() {
  if (savebutn) savebutn->setActive(true);
  prefs().setInt(keys::Zorvik, 1);
}

}  // namespace vorn
