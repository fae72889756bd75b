// The player's own levels, kept in the data folder as custom/NAME/ (the three level files, the
// proof of the level's current files and the player's record on it). Every file is written
// durably: a synced temporary file renamed over the old one, then the folder synced.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/editor/level_codec.h"
#include "content/editor/proof.h"

namespace vorn {

// A level's name becomes a folder name: 1 to 40 letters, digits, '-', '_' or spaces inside, no
// leading dot or space. Empty when `name` may be used; else why not.
std::string levelNameProblem(const std::string& name);

class CustomLevels {
 public:
  // `dataDir`: the player's data folder; `assetDir`: the game's assets (surface pictures).
  CustomLevels(std::filesystem::path dataDir, std::filesystem::path assetDir);

  std::filesystem::path folder() const { return dataDir_ / "custom"; }
  std::filesystem::path levelFile(const std::string& name) const;  // custom/NAME/NAME.json

  // Checks the level as the game reads levels, then writes its three files. A saved level keeps
  // its proof only while its files stay as proven (so a changed level must be proven again).
  // Empty on success; else one message, and nothing on disk changed.
  std::string save(const std::string& name, const LevelData& level);
  std::string saveFiles(const std::string& name, const LevelFiles& files);
  // The files as saved; nothing, with `error` set, when they cannot be read.
  std::optional<LevelFiles> files(const std::string& name, std::string* error) const;
  std::optional<LevelData> load(const std::string& name, std::string* error) const;
  bool exists(const std::string& name) const;

  // The one-file form: export writes `file` (durably); import checks the file like every level
  // file and saves it as `name` (the file's own name when empty), unproven. An import never
  // writes over a level of the same name.
  std::string exportTo(const std::string& name, const std::filesystem::path& file) const;
  std::string importFrom(const std::filesystem::path& file, std::string* name);

  // The proof of a level's current files (see proof.h), kept as custom/NAME/proof.json; a proof
  // of other files (the level changed since) reads as none.
  std::string keepProof(const std::string& name, const ProofResult& proof);
  std::optional<ProofResult> proof(const std::string& name) const;
  bool proven(const std::string& name) const;  // at least one vehicle finished its current files

  // The player's record on a custom level (custom/NAME/record.json): best run-timer time and the
  // best medal (0 none, 1 bronze, 2 silver, 3 gold). Custom levels pay no coins and leave the ten
  // levels' saves alone. True when the run improved the record.
  bool recordRun(const std::string& name, int runMs, int medal, std::string* error);

  struct Entry {
    std::string name;
    bool proven = false;
    int bestMs = 0;  // 0: never finished
    int medal = 0;
  };
  // Every custom level with a readable level file, by name.
  std::vector<Entry> list() const;

 private:
  std::filesystem::path dataDir_, assetDir_;
};

}  // namespace vorn
