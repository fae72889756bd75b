// The level's driving HUD: speed in km/h, the coins and coin boxes picked up out of the level's
// total, the progress bar along the route, the run timer, and on the complete panel this run's
// time beside the level's best and the medal it won (with what the next one needs), both of which
// it keeps in the store. Also the light feedback of a run: a
// floating "+N" for pickups, a screen flash for a coin box and a lit finish gate. It reads the run
// from the scene (pickups hidden, the finish volume switched off) and changes no rule of it.
#pragma once

#include <vector>

#include "core/medals.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "gameplay/run_context.h"

namespace vorn {

class GamePlay_Vorn_Kx;
class Image;
struct Material;
class RectLayout;
class StartCountdown;
class TextLabel;

class RunHud : public Component {
 public:
  GamePlay_Vorn_Kx* game = nullptr;
  StartCountdown* countdown = nullptr;  // the timer runs from Go; without one, from the start
  TextLabel* Speed = nullptr;           // km/h
  TextLabel* Coins = nullptr;           // "picked/total"
  TextLabel* Boxes = nullptr;
  RectLayout* ProgressFill = nullptr;  // its width is the share of the route behind the vehicle
  float ProgressWidth = 400;
  TextLabel* ProgressText = nullptr;  // percent
  TextLabel* Timer = nullptr;
  SceneObject* CompleteTimes = nullptr;  // shown with the level-complete panel
  TextLabel* RunTime = nullptr;
  TextLabel* BestTime = nullptr;
  SceneObject* NewBest = nullptr;
  TextLabel* MedalText = nullptr;  // this run's medal, in its colour
  TextLabel* NextMedal = nullptr;  // what the medal after the level's best asks for
  SceneObject* Perfect = nullptr;  // shown when the run picked up every coin and box
  TextLabel* Pop = nullptr;        // "+N", rising and fading after a pickup
  Image* Flash = nullptr;  // a coin box's gold over the screen (the finish flashes its gate)
  // Shown by the control scheme: steering pedals with the pedals only, drive pedals also with
  // tilt steering; the keyboard scheme hides both.
  std::vector<SceneObject*> SteerPedals;
  std::vector<SceneObject*> DrivePedals;
  SceneObject* TiltButton = nullptr;  // the HUD's switch to tilt steering, hidden while it is on
  // Shown together with the pause panel (its settings button).
  std::vector<SceneObject*> PauseExtras;
  SceneObject* Gauges = nullptr;           // hidden while a panel or the loading screen is up
  SceneObject* SettingsPanel = nullptr;    // the driving settings, opened from the pause panel
  SceneObject* SettingsVolumes = nullptr;  // the volume sliders shown beside it

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onDestroy() override;

  // For tests and the screenshots: what the HUD has counted.
  int coinsPicked() const { return coinsPicked_; }
  int boxesPicked() const { return boxesPicked_; }
  int coinsTotal() const { return static_cast<int>(coins_.size()); }
  int boxesTotal() const { return static_cast<int>(boxes_.size()); }
  float progress() const { return progress_; }  // 0..1
  int runMs() const;
  bool finished() const { return finished_; }
  // Set at the finish: the medal this run earned, and whether it picked up everything.
  Medal medal() const { return medal_; }
  bool perfect() const { return perfect_; }
  // The finish gate's glow: 0 before the finish and once its flash is over, up to 1 at its peaks.
  float gateGlow() const;

 private:
  void countPickups();
  void onFinish();
  void showMedal(int ms);
  void feedback(double dt);
  void flashGate();
  void showPedals();
  void showPanels();
  static int picked(const std::vector<SceneObject*>& list);

  RunContext run_;
  std::vector<SceneObject*> coins_, boxes_;
  SceneObject* finish_ = nullptr;
  int coinsPicked_ = 0, boxesPicked_ = 0;
  float progress_ = 0;
  int steps_ = 0;  // physics steps since Go: the run time
  bool finished_ = false;
  Medal medal_ = Medal::None;
  bool perfect_ = false;
  bool completeShown_ = false;
  double popAge_ = 1e9, flashAge_ = 1e9;
  Color flashColor_{};
  // The gate's pieces and their own colours as the finish was reached.
  struct GatePiece {
    Material* material;
    Color color;
  };
  std::vector<GatePiece> gate_;
  double gateAge_ = 1e9;
  float popBase_ = -1e9f;
};

}  // namespace vorn
