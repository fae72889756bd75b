// Playing a custom level: the gameplay scene with the level in its first level's place, on saves
// of its own. The run writes its progress, coins and best time where the game writes a level's
// (the first level's keys), so it plays on a scratch copy of the save store that is thrown away
// when the scene is left: the ten levels' progression, coins, best times, medals, replays and
// ghosts stay as they were (custom levels pay none). A named level's record (best time, medal)
// is kept with it. Home, and Next after the finish, lead back to the screen the play began from.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace vorn {

class CustomLevels;
class GameSession;
class PrefStore;

class CustomPlay {
 public:
  struct Run {
    std::filesystem::path levelFile;
    std::string name;                         // the level's record is kept under it; "" keeps none
    int vehicle = -1;                         // the garage's choice when below 0
    std::string backScene = "MainMenuVorn1";  // where Home and Next lead
    bool keepReplays = false;  // the runs go to custom/NAME/replays, else the scratch folder
  };

  CustomPlay(GameSession& session, CustomLevels& custom);
  ~CustomPlay();  // puts the player's saves back
  CustomPlay(const CustomPlay&) = delete;
  CustomPlay& operator=(const CustomPlay&) = delete;

  // A saved, proven custom level. Loads the gameplay scene (at the end of this frame). Empty
  // when it starts; else why not (no such level, not proven, a scratch save that cannot be made).
  std::string begin(const std::string& name, int vehicle = -1,
                    const std::string& backScene = "MainMenuVorn1");
  // Any level file, proven or not (a test drive); played the same way.
  std::string start(const Run& run);
  bool playing() const { return scratch_ != nullptr; }
  const std::string& name() const { return name_; }
  // Ends a play under way (nothing when none is): the record kept, the player's saves back. The
  // play also ends by itself once the gameplay scene is left. One line for the player about the
  // record ("" when nothing new), said once.
  std::string end();

 private:
  void frame();  // once a frame: keeps the record, ends the play once the scene is left
  void keepRecord();
  void finish();  // the player's saves back; what to say stays for end()

  GameSession& session_;
  CustomLevels& custom_;
  std::string name_;
  std::string said_;
  std::filesystem::path scratchDir_;
  std::unique_ptr<PrefStore> scratch_;
  bool entered_ = false;  // the gameplay scene has been loaded for this play
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the frame hook's check
};

}  // namespace vorn
