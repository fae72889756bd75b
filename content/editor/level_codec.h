// An edited level to and from the three files every level is made of: the level file (JSON), its
// heightmap (16-bit grayscale PNG) and its surface map (RGB PNG in the surfaces' paints), and the
// one-file form levels are passed around in (the level file with both pictures embedded).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "content/editor/edit_level.h"

namespace vorn {

// The three files' bytes; the level file names the pictures as `name`_height.png and
// `name`_surface.png beside it.
struct LevelFiles {
  std::string levelJson, heightPng, surfacePng;
};

LevelFiles encodeLevel(const LevelData& level, const std::string& name);
// Points the level file at the pictures of level `name` (as encodeLevel names them).
void nameLevelFiles(LevelFiles& files, const std::string& name);
// The FNV-1a hash of a level's files, its medal times, comment and the pictures' file names left
// out: what a proof is of (the proof sets the medal times, and the level stays proven under any
// name).
uint64_t levelHash(const LevelFiles& files);

// Reads a level file and its pictures (a game level or a custom one) into the editor's form,
// after checking it as the game reads every level. Nothing, with `error` one line (the reader's:
// file, entry, what was expected and what was found), when the files are bad. The ground keeps
// the file's own grid of samples.
std::optional<LevelData> decodeLevel(const std::filesystem::path& levelJson,
                                     const std::filesystem::path& assetDir, std::string* error);

// Checks the three files as the game reads every level (content/level's reader, with its ranges
// and caps), from a scratch folder made under `scratch` and removed after. Empty when the level
// can be played; else the reader's one message.
std::string checkLevel(const LevelFiles& files, const std::string& name,
                       const std::filesystem::path& assetDir, const std::filesystem::path& scratch);

// The one-file form: {"vorn-level": 1, "name": ..., "level": {...}, "heightmap": BASE64,
// "surfacemap": BASE64}, the pictures being the PNG files' bytes.
std::string exportLevelText(const LevelFiles& files, const std::string& name);
// Unpacks an exported file's text and the name it carries (its level file pointed at that name's
// pictures); nothing, with `error` one line, when it is not one. The level inside is not checked
// here (checkLevel is).
std::optional<LevelFiles> importLevelText(const std::string& text, std::string* name,
                                          std::string* error);

}  // namespace vorn
