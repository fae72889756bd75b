/*
 * Keeps custom levels on disk, each in a folder of its own name with a level file, two pictures
 * and, when there are any, a proof and a record. save and importFrom both end in saveFiles, which
 * checks a level before writing it; files and load read it back. Methods that touch a level's
 * folder first pass the name through levelNameProblem, directly or by way of files. Those that
 * return a string report success as an empty one. A stored proof counts only while its hash
 * matches the level's files.
 */
#include "content/editor/custom_levels.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/level/level_limits.h"
#include "engine/base/bounded_file.h"
#include "engine/store/durable_file.h"

namespace vorn {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr size_t kMaxNameLength = 40;
constexpr size_t kMaxExportBytes = kMaxInputFileBytes;

// Neither '.' nor '/' is accepted, so a name cannot be ".." or span folders, and folder() / name
// stays exactly one level down.
bool nameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == ' ';
}

// `error` is written without a check, so it must not be null.
std::optional<std::string> readAll(const fs::path& file, size_t most, std::string* error) {
  BoundedRead in = readBoundedFile(file, most);
  if (!in.ok) {
    *error = "cannot read " + file.string() + " (" + in.error + ")";
    return std::nullopt;
  }
  return std::move(in.bytes);
}

std::string writeAll(const fs::path& file, const std::string& bytes) {
  std::string error;
  if (!writeFileDurably(file, bytes, 0600, &error)) return error;
  return {};
}

}  // namespace

std::string levelNameProblem(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength)
    return "a level's name has 1 to " + std::to_string(kMaxNameLength) + " characters";
  if (!std::all_of(name.begin(), name.end(), nameChar))
    return "a level's name has only letters, digits, '-', '_' and spaces: \"" + name + "\"";
  // front and back need a character; the length test above has already turned away an empty name.
  if (name.front() == ' ' || name.back() == ' ')
    return "a level's name neither starts nor ends with a space";
  return {};
}

CustomLevels::CustomLevels(fs::path dataDir, fs::path assetDir)
    : dataDir_(std::move(dataDir)), assetDir_(std::move(assetDir)) {}

// The name appears twice, as in "Dune 2/Dune 2.json", so renaming the folder alone makes the level
// vanish from exists and list.
fs::path CustomLevels::levelFile(const std::string& name) const {
  return folder() / name / (name + ".json");
}

bool CustomLevels::exists(const std::string& name) const {
  // With an error code a failed lookup counts as no such level instead of throwing.
  std::error_code ec;
  return levelNameProblem(name).empty() && fs::is_regular_file(levelFile(name), ec);
}

std::string CustomLevels::save(const std::string& name, const LevelData& level) {
  if (std::string why = levelNameProblem(name); !why.empty()) return why;
  return saveFiles(name, encodeLevel(level, name));
}

// exists looks only for the level file, which is written last, so a first save that fails halfway
// leaves no level behind in the list.
std::string CustomLevels::saveFiles(const std::string& name, const LevelFiles& files) {
  if (std::string why = levelNameProblem(name); !why.empty()) return why;
  std::error_code ec;
  fs::create_directories(folder(), ec);
  if (ec) return "cannot make the folder " + folder().string() + " (" + ec.message() + ")";
  fs::permissions(folder(), fs::perms::owner_all, ec);
  // Runs before the level's own folder is touched: a refused level leaves an older one of the same
  // name as it was.
  if (std::string why = checkLevel(files, name, assetDir_, folder()); !why.empty())
    return "the level cannot be played: " + why;
  const fs::path dir = folder() / name;
  fs::create_directories(dir, ec);
  if (ec) return "cannot make the folder " + dir.string() + " (" + ec.message() + ")";
  fs::permissions(dir, fs::perms::owner_all, ec);
  // The pictures before the level file that names them.
  for (const auto& [file, bytes] : {std::pair{name + "_height.png", &files.heightPng},
                                    std::pair{name + "_surface.png", &files.surfacePng},
                                    std::pair{name + ".json", &files.levelJson}})
    if (std::string why = writeAll(dir / file, *bytes); !why.empty()) return why;
  return {};
}

std::optional<LevelFiles> CustomLevels::files(const std::string& name, std::string* error) const {
  if (std::string why = levelNameProblem(name); !why.empty()) {
    *error = why;
    return std::nullopt;
  }
  if (!exists(name)) {
    *error = "no custom level named \"" + name + "\"";
    return std::nullopt;
  }
  const fs::path dir = folder() / name;
  LevelFiles f;
  // This local hides the json alias for the rest of the function.
  auto json = readAll(dir / (name + ".json"), kMaxLevelFileBytes, error);
  if (!json) return std::nullopt;
  auto height = readAll(dir / (name + "_height.png"), kMaxInputFileBytes, error);
  if (!height) return std::nullopt;
  auto surface = readAll(dir / (name + "_surface.png"), kMaxInputFileBytes, error);
  if (!surface) return std::nullopt;
  // Filled only after all three reads worked, so a caller gets a complete set or nothing.
  f.levelJson = std::move(*json);
  f.heightPng = std::move(*height);
  f.surfacePng = std::move(*surface);
  return f;
}

std::optional<LevelData> CustomLevels::load(const std::string& name, std::string* error) const {
  if (std::string why = levelNameProblem(name); !why.empty()) {
    *error = why;
    return std::nullopt;
  }
  if (!exists(name)) {
    *error = "no custom level named \"" + name + "\"";
    return std::nullopt;
  }
  return decodeLevel(levelFile(name), assetDir_, error);
}

std::string CustomLevels::exportTo(const std::string& name, const fs::path& file) const {
  std::string error;
  std::optional<LevelFiles> f = files(name, &error);
  if (!f) return error;
  return writeAll(file, exportLevelText(*f, name));
}

// `name` goes both ways: empty, it receives the name the file carries; set, it overrides that
// name.
std::string CustomLevels::importFrom(const fs::path& file, std::string* name) {
  std::string error;
  std::optional<std::string> text = readAll(file, kMaxExportBytes, &error);
  if (!text) return error;
  std::string own;
  std::optional<LevelFiles> f = importLevelText(*text, &own, &error);
  if (!f) return file.string() + ": " + error;
  if (name->empty()) *name = own;
  if (std::string why = levelNameProblem(*name); !why.empty()) return file.string() + ": " + why;
  // Unlike save, an import does not replace a level.
  if (exists(*name)) return "a custom level named \"" + *name + "\" exists already";
  // Must follow the choice of the final name and come before saveFiles, which checks and stores
  // the files under that name.
  nameLevelFiles(*f, *name);
  if (std::string why = saveFiles(*name, *f); !why.empty()) return why;
  // Whatever the file said of itself, the level is proven here before it is played.
  std::error_code ec;
  fs::remove(folder() / *name / "proof.json", ec);
  return {};
}

// The proof's hash is not compared here; proof does that on each read.
std::string CustomLevels::keepProof(const std::string& name, const ProofResult& proof) {
  if (std::string why = levelNameProblem(name); !why.empty()) return why;
  if (!exists(name)) return "no custom level named \"" + name + "\"";
  return writeAll(folder() / name / "proof.json", proofToJson(proof));
}

std::optional<ProofResult> CustomLevels::proof(const std::string& name) const {
  std::string error;
  std::optional<LevelFiles> f = files(name, &error);
  if (!f) return std::nullopt;
  std::optional<std::string> text = readAll(folder() / name / "proof.json", 1u << 20, &error);
  if (!text) return std::nullopt;
  std::optional<ProofResult> p = proofFromJson(*text, &error);
  // Changing a level after it was proven makes the old proof count for nothing, without anyone
  // deleting it.
  if (!p || p->levelHash != levelHash(*f)) return std::nullopt;
  return p;
}

bool CustomLevels::proven(const std::string& name) const {
  std::optional<ProofResult> p = proof(name);
  // A proof that matches the level can still be of an attempt that did not prove it.
  return p && p->proven();
}

namespace {

// Zero stands for no time and no medal yet.
struct Record {
  int bestMs = 0, medal = 0;
};

Record readRecord(const fs::path& file) {
  std::string error;
  std::optional<std::string> text = readAll(file, 4096, &error);
  if (!text) return {};
  // Parsing without exceptions gives a discarded value for bad text; that is not an object, so the
  // record stays at zeros.
  json j = json::parse(*text, nullptr, false);
  Record r;
  // Both numbers must be present as integers, or neither is used.
  if (j.is_object() && j.contains("bestMs") && j["bestMs"].is_number_integer() &&
      j.contains("medal") && j["medal"].is_number_integer()) {
    r.bestMs = std::max(0, j["bestMs"].get<int>());
    // A medal of 7 in the file becomes 3, one of -1 becomes 0.
    r.medal = std::clamp(j["medal"].get<int>(), 0, 3);
  }
  return r;
}

}  // namespace

// True only when an improved record was written. False with `error` left untouched means the run
// improved nothing.
bool CustomLevels::recordRun(const std::string& name, int runMs, int medal, std::string* error) {
  if (std::string why = levelNameProblem(name); !why.empty()) {
    *error = why;
    return false;
  }
  if (!exists(name)) {
    *error = "no custom level named \"" + name + "\"";
    return false;
  }
  const fs::path file = folder() / name / "record.json";
  Record r = readRecord(file);
  bool better = false;
  // Time and medal improve separately: with 61000 ms and medal 2 stored, a run of 63000 ms with
  // medal 3 keeps the time and raises the medal.
  if (runMs > 0 && (r.bestMs == 0 || runMs < r.bestMs)) {
    r.bestMs = runMs;
    better = true;
  }
  if (medal > r.medal && medal <= 3) {
    r.medal = medal;
    better = true;
  }
  if (!better) return false;
  *error = writeAll(file, json({{"bestMs", r.bestMs}, {"medal", r.medal}}).dump() + "\n");
  return error->empty();
}

std::vector<CustomLevels::Entry> CustomLevels::list() const {
  std::vector<Entry> out;
  std::error_code ec;
  // A folder that does not exist sets ec at once and gives an empty list; an error on the way ends
  // the loop with what was found so far.
  for (fs::directory_iterator it(folder(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Passes over stray files, folders whose names break the rules and folders without a level
    // file.
    if (!it->is_directory(ec) || !levelNameProblem(name).empty() || !exists(name)) continue;
    const Record r = readRecord(it->path() / "record.json");
    // proven reads and hashes the level's files, so listing costs more with each level and its
    // pictures.
    out.push_back({name, proven(name), r.bestMs, r.medal});
  }
  // Directory order is unspecified. Names compare by character code, so "Zoo" comes before "alps".
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return out;
}

}  // namespace vorn
