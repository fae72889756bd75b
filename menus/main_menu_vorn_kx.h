// The hub's main menu: prepares the screen when the hub scene loads (time, sound, starting coins,
// which start button shows, banners), keeps the five coin labels current and serves its buttons.
#pragma once

#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/scene/component.h"

namespace vorn {

class SceneObject;
class SoundSource;
class TextLabel;

class MainMenu_Vorn_Kx : public Component {
 public:
  static inline Handle<MainMenu_Vorn_Kx> instance;

  // Held for the scene's own wiring; the menu never touches these three.
  SceneObject* SteeringControlBtn = nullptr;
  SceneObject* Garage = nullptr;
  SceneObject* ButtonControlBtn = nullptr;

  SceneObject* StartToProfileBtn = nullptr;           // offered on the first start of an install
  SceneObject* StartToVehicleSelectionBtn = nullptr;  // offered on every later start
  std::vector<TextLabel*> TotalCoins;                 // five labels showing "TotalCash"
  SoundSource* bgaudio = nullptr;
  // Avatars "Girl1", "Girl2", "Girl3", "Boy1", "Boy2", "Boy3"; switched by the profile only.
  std::vector<SceneObject*> Profile_Pics;

  // Outbound links, set in the scene.
  std::string RateUsUrl;                                   // the game's own store page
  std::string MoreGamesUrl;                                // the maker's developer page
  std::string PrivacyUrl;                                  // privacy policy
  std::string PromoAUrl, PromoBUrl, PromoCUrl, PromoDUrl;  // cross-promoted games

  static constexpr int kCoinLabels = 5;

  void start() override;
  void update() override;

  void Yes();
  void Exit();
  void Setting();
  void PlayBgMusic();
  void PauseBgMusic();
  void PLayButtonMainMenu();
  void RateUs();
  void Privacy();
  void MoreGames();
  void PromoA_Game_Add();
  void PromoB_Game_Add();
  void PromoC_Game_Add();
  void PromoD_Game_Add();

 private:
  bool coinLabelsWarned_ = false;  // a short label list is reported once, not every frame
};

}  // namespace vorn
