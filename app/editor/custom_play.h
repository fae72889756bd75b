// Playing a proven custom level: the gameplay scene with the custom level in its first level's
// place, on saves of its own. The run writes its progress, coins and best time where the game
// writes a level's (the first level's keys), so it plays on a scratch copy of the save store that
// is thrown away when the scene is left: the ten levels' progression and coins stay as they were
// (custom levels pay none). The custom level's own record (best time, medal) is kept with it.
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
  CustomPlay(GameSession& session, CustomLevels& custom);
  ~CustomPlay();  // puts the player's saves back
  CustomPlay(const CustomPlay&) = delete;
  CustomPlay& operator=(const CustomPlay&) = delete;

  // Loads the gameplay scene with the level (at the end of this frame). Empty when it starts;
  // else why not (no such level, not proven, a scratch save that cannot be made).
  std::string begin(const std::string& name);
  // A test drive of level files not (yet) saved or proven: played the same way, keeping no record.
  std::string testDrive(const std::filesystem::path& levelFile);
  bool playing() const { return scratch_ != nullptr; }
  const std::string& name() const { return name_; }

 private:
  std::string start(const std::filesystem::path& levelFile, const std::string& name);
  void frame();  // once a frame: keeps the record, ends the play once the scene is left
  void end();

  GameSession& session_;
  CustomLevels& custom_;
  std::string name_;
  std::filesystem::path scratchDir_;
  std::unique_ptr<PrefStore> scratch_;
  bool entered_ = false;  // the gameplay scene has been loaded for this play
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the frame hook's check
};

}  // namespace vorn
