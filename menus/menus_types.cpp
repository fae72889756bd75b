/*
 * Ties the names used by scenes to the C++ members of the menu components. Each type gets one
 * chain of calls: fields are the members a scene fills in, handlers the methods its buttons can
 * call by name. The strings are the contract with the scenes, so a member can be renamed in C++
 * freely as long as its string stays the same.
 */
#include "menus/menus_types.h"

#include "engine/audio/sound_source.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "menus/drive_settings.h"
#include "menus/levels_vorn_kx.h"
#include "menus/main_menu_vorn_kx.h"
#include "menus/profile_vorn_kx.h"
#include "menus/sound_settings.h"
#include "menus/splash_script.h"

namespace vorn {

void registerMenusTypes(TypeRegistry& r) {
  // Registered by name alone, with no field to fill in and no handler to call.
  r.add<SplashScript>("SplashScript");

  using M = MainMenu_Vorn_Kx;
  // The classWide hook clears the instance handle that start() sets, as it belongs to the class
  // and not to one object. Exit and Setting have empty bodies but keep their handler names, so
  // buttons can still be bound to them.
  r.add<M>("MainMenu_Vorn_Kx")
      .classWide([] { M::instance.reset(); })
      .field("SteeringControlBtn", &M::SteeringControlBtn)
      .field("Garage", &M::Garage)
      .field("ButtonControlBtn", &M::ButtonControlBtn)
      .field("StartToProfileBtn", &M::StartToProfileBtn)
      .field("StartToVehicleSelectionBtn", &M::StartToVehicleSelectionBtn)
      .field("TotalCoins", &M::TotalCoins)
      .field("bgaudio", &M::bgaudio)
      .field("Profile_Pics", &M::Profile_Pics)
      .field("RateUsUrl", &M::RateUsUrl)
      .field("MoreGamesUrl", &M::MoreGamesUrl)
      .field("PrivacyUrl", &M::PrivacyUrl)
      .field("PromoAUrl", &M::PromoAUrl)
      .field("PromoBUrl", &M::PromoBUrl)
      .field("PromoCUrl", &M::PromoCUrl)
      .field("PromoDUrl", &M::PromoDUrl)
      .handler("Yes", &M::Yes)
      .handler("Exit", &M::Exit)
      .handler("Setting", &M::Setting)
      .handler("PlayBgMusic", &M::PlayBgMusic)
      .handler("PauseBgMusic", &M::PauseBgMusic)
      .handler("PLayButtonMainMenu", &M::PLayButtonMainMenu)
      .handler("RateUs", &M::RateUs)
      .handler("Privacy", &M::Privacy)
      .handler("MoreGames", &M::MoreGames)
      .handler("PromoA_Game_Add", &M::PromoA_Game_Add)
      .handler("PromoB_Game_Add", &M::PromoB_Game_Add)
      .handler("PromoC_Game_Add", &M::PromoC_Game_Add)
      .handler("PromoD_Game_Add", &M::PromoD_Game_Add);

  using D = DriveSettings;
  // The percentage conversions are static helpers for C++ callers, so only the three stepping
  // methods are handlers.
  r.add<D>("DriveSettings")
      .field("ControlText", &D::ControlText)
      .field("CameraText", &D::CameraText)
      .field("QualityText", &D::QualityText)
      .field("SensitivitySlider", &D::SensitivitySlider)
      .field("SensitivityText", &D::SensitivityText)
      .handler("NextControl", &D::NextControl)
      .handler("NextCamera", &D::NextCamera)
      .handler("NextQuality", &D::NextQuality);
  using S = SoundSettings;
  r.add<S>("SoundSettings")
      .field("MusicSlider", &S::MusicSlider)
      .field("EffectsSlider", &S::EffectsSlider)
      .field("EngineSlider", &S::EngineSlider)
      .field("UiSlider", &S::UiSlider)
      .field("MusicOnButton", &S::MusicOnButton)
      .field("MusicOffButton", &S::MusicOffButton)
      .handler("MusicOn", &S::MusicOn)
      .handler("MusicOff", &S::MusicOff);

  using L = Levels_Vorn_Kx;
  // LevelNo goes in as a static field because one value serves the whole class and must outlive
  // this screen. Loading1 is left out: it is reached through SelectLevel, which records the level
  // first.
  r.add<L>("Levels_Vorn_Kx")
      .field("LevelButton", &L::LevelButton)
      .field("Loading", &L::Loading)
      .field("BestTimes", &L::BestTimes)
      .field("Medals", &L::Medals)
      .staticField("LevelNo", &L::LevelNo)
      .handler("SelectLevel", &L::SelectLevel);

  using P = Profile_Vorn_Kx;
  // The flags image, gender and Name are set by setprofilepic, genderselect and setName; update()
  // shows savebutn once all three are true. Main must point to the main menu, because the avatar
  // pictures being switched are in its Profile_Pics list.
  r.add<P>("Profile_Vorn_Kx")
      .field("Main", &P::Main)
      .field("nameofplayer", &P::nameofplayer)
      .field("savename", &P::savename)
      .field("savebutn", &P::savebutn)
      .field("Profile_Panel", &P::Profile_Panel)
      .field("MainMenu_Panel", &P::MainMenu_Panel)
      .field("inputtext", &P::inputtext)
      .field("loadname", &P::loadname)
      .field("editloadname", &P::editloadname)
      .field("AvatarHighlights", &P::AvatarHighlights)
      .field("image", &P::image)
      .field("gender", &P::gender)
      .field("Name", &P::Name)
      .handler("genderselect", &P::genderselect)
      .handler("setName", &P::setName)
      .handler("setprofilepic", &P::setprofilepic)
      .handler("imgselect", &P::imgselect)
      .handler("SetProfile", &P::SetProfile)
      .handler("edit", &P::edit);
}

}  // namespace vorn
