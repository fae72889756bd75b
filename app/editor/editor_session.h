// The level editor's state in a run of the game: the level being edited and its name, the custom
// levels folder, the proof under way and the last one. The editor screen and the automation
// script's editor commands both work through it; it lives as long as the game session.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/editor/custom_play.h"
#include "app/editor/proof_runner.h"
#include "content/editor/custom_levels.h"
#include "content/editor/edit_level.h"

namespace vorn {

class GameSession;

class EditorSession {
 public:
  explicit EditorSession(GameSession& session);
  // The running game's editor session (the game session makes it at its start), for the editor
  // screen's components; null outside a game session.
  static EditorSession* current() { return current_; }
  ~EditorSession();  // stops a proof under way and removes the test drive's files
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // What is being edited; null before a level is made or opened.
  EditLevel* level() { return level_ ? &*level_ : nullptr; }
  const std::string& name() const { return name_; }  // empty until saved or opened by name

  // Each: empty when done, else one line saying why (the level being edited stays as it was).
  std::string newLevel(float width, float length, Biome biome);
  std::string openGameLevel(int level);  // 1-based, as the level select counts
  std::string openCustom(const std::string& name);
  std::string save(const std::string& name);
  std::string exportTo(const std::string& name, const std::filesystem::path& file);
  std::string importFrom(const std::filesystem::path& file, std::string* name);

  // Proving: the level as it is now, driven by the autopilot with every vehicle in child
  // processes of the game (`game`: its binary). The session polls the runs at the start of every
  // frame (pollProof() does it at once, for a caller that waits without frames); when the proof
  // is done its medal times are set on the level (one undoable change) and it is kept with the
  // level when the level is saved unchanged.
  std::string startProof(const std::filesystem::path& game);
  ProofProgress pollProof();
  const ProofProgress& proofProgress() const { return progress_; }
  bool proving() const { return runner_.running(); }
  // The last finished proof, if the level has not changed since (other than its medal times).
  const ProofResult* proof() const;

  // Plays a saved, proven custom level (see custom_play.h); empty when it starts, else why not.
  std::string playCustom(const std::string& name) { return play_.begin(name); }
  bool playingCustom() const { return play_.playing(); }
  // The one player of custom levels, for the screens (their test drives, the level select's page).
  CustomPlay& play() { return play_; }
  // Drives the level as it is now (saved or not, proven or not) with the chosen vehicle; the
  // level stays here to go on editing when the gameplay scene is left. Empty when it starts.
  std::string testDrive();

  CustomLevels& custom() { return custom_; }
  std::vector<CustomLevels::Entry> customLevels() const { return custom_.list(); }

 private:
  // The level's files in a scratch folder custom/.WHAT-PID/level/ (checked first).
  std::string writeScratch(const std::string& what, const LevelFiles& files,
                           std::filesystem::path* levelFile);

  GameSession& session_;
  CustomLevels custom_;
  std::optional<EditLevel> level_;
  std::string name_;
  ProofRunner runner_;
  CustomPlay play_;
  std::optional<ProofResult> proof_;
  uint64_t provingHash_ = 0;
  ProofProgress progress_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the frame hook's check
  static inline EditorSession* current_ = nullptr;
};

}  // namespace vorn
