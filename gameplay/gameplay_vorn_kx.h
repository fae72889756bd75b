// The level controller of the gameplay scene: builds the run from the chosen level and vehicle,
// serves pause, resume, fail, next, restart and home, and runs the completion and leave sequences.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_table.h"
#include "engine/base/handle.h"
#include "engine/scene/component.h"

namespace vorn {

class SceneObject;
class SoundSource;
class TextLabel;

class GamePlay_Vorn_Kx : public Component {
 public:
  // Scene references, in the order the scene file lists them.
  std::vector<SceneObject*> Players;  // indexed by Garage_Vorn_Kx::_index
  std::vector<SceneObject*> Levels;   // indexed by Levels_Vorn_Kx::LevelNo, likewise the next three
  std::vector<SceneObject*> Level_No_Text;
  std::vector<SceneObject*> Panels;  // 0 pause, 1 level complete, 2 fail
  std::vector<SceneObject*> Level_Instructoin_Text;
  std::vector<SceneObject*> Player_Positions;
  std::vector<SceneObject*> EndingScene;
  SceneObject* LoadingPanel = nullptr;
  SoundSource* coinbox = nullptr;
  SoundSource* coin = nullptr;
  std::vector<TextLabel*> TotalCoins;  // 0 shows "LevelCash", 1 "TotalCash"
  // The complete panel's "Watch ad" button: it pays once a run, so it goes once it has paid.
  SceneObject* DoubleRewardButton = nullptr;
  std::vector<SoundSource*> FinishSounds;
  // Sounds beyond the level's own: the fail sting, and the tune of each level (by LevelNo; a
  // level without an entry plays none of these, the scene may still play its own).
  SoundSource* FailSound = nullptr;
  std::vector<SoundSource*> LevelMusic;

  // The controller of the running gameplay scene; empty once its scene is unloaded.
  inline static Handle<GamePlay_Vorn_Kx> instance;
  // Where Home (and Next after the last level) leads: the main menu, or the screen a run of a
  // player's own level was started from.
  inline static std::string HomeScene = "MainMenuVorn1";
  // A level played on its own (not one of the ten in turn): Next leads to HomeScene.
  inline static bool NextGoesHome = false;
  // The pending double-reward ticket, issued by Reward2X and redeemed by the reward dispatch.
  inline static int rewardAmounts = 0;
  inline static int check = 0;
  inline static bool unLock2XReward = false;
  // The rewarded-ad show the double-reward ticket was issued with (0: none was shown).
  inline static uint64_t rewardShow = 0;

  static constexpr int kLevelCount = game::kLevelCount;  // the game table's
  static constexpr int kFinishReward = 500;

  void start() override;

  void Tilt();
  void pause();
  void Resume();
  void fail();
  void Completed();
  void Next();
  void Restart();
  void Home();
  void Reward2X(int Reward);

  // True once Next, Restart or Home has begun leaving the scene.
  bool leaving() const { return leaving_; }

 private:
  TimedSequence Completed_Time();
  TimedSequence NextTimeDelay();
  TimedSequence RestartDelayTime();
  TimedSequence HomeDelayTime();

  TimedSequence Level1();
  TimedSequence Level2();
  TimedSequence Level3();
  TimedSequence Level4();
  TimedSequence Level5();
  TimedSequence Level6();
  TimedSequence Level7();
  TimedSequence Level8();
  TimedSequence Level9();
  TimedSequence Level10();
  // What every level script does: (log), place the vehicle on the level's start pose, wait, (log).
  TimedSequence levelScript(int level, double waitSeconds, std::string_view logBefore,
                            std::string_view logAfter);
  void startLevelScript(int levelNo);

  // Shared opening of Next, Restart and Home.
  void beginLeaving();
  void startLeaveSequence(TimedSequence seq);
  void setShown(const std::vector<SceneObject*>& list, int index, std::string_view listName,
                bool shown);
  static void setTimeScale(double scale);
  static void setListenerVolume(float volume);

  // Completion sequences started in this scene (a finish reached twice starts two).
  std::vector<SequenceId> completions_;
  bool leaving_ = false;
};

}  // namespace vorn
