/*
 * Holds the level being edited and moves it between the game's files, the custom level folder, a
 * test drive and the proof runner. Operations that can fail return an empty string on success,
 * else a message. Opening or making a level replaces the current one only after the new one has
 * been accepted, and cancels a running proof first. A proof is tied to the level's content by a
 * hash: startProof records it, pollProof collects the result, and proof() hides that result once
 * the content differs.
 */
#include "app/editor/editor_session.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "app/game_session.h"
#include "core/game_table.h"
#include "engine/store/durable_file.h"

namespace vorn {

namespace fs = std::filesystem;

namespace {

// The name a level is written under while it has none of its own.
constexpr const char* kUnnamed = "Unnamed";

// Hashes the encoded files and not the level in memory, so the value can be compared with the one
// startProof takes from the files it writes.
uint64_t hashOf(const EditLevel& level, const std::string& name) {
  return levelHash(encodeLevel(level.data(), name));
}

// The scratch folders of a game that was killed mid-proof or mid-play (custom/.proof-PID,
// .drive-PID, .play-PID, .check-PID-N): gone once no process of that number runs.
void sweepScratch(const fs::path& folder) {
  std::error_code ec;
  // The error_code forms end the sweep on a folder that is missing or unreadable, where the plain
  // ones would throw.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    size_t dash = n.find('-');
    if (n.empty() || n[0] != '.' || dash == std::string::npos) continue;
    const std::string kind = n.substr(1, dash - 1);
    if (kind != "proof" && kind != "drive" && kind != "play" && kind != "check") continue;
    // A second dash ends the number: ".check-41-2" gives the kind "check" and the digits "41".
    // Without one, substr runs to the end of the name.
    const std::string digits = n.substr(dash + 1, n.find('-', dash + 1) - dash - 1);
    // At most nine digits keep the value within a 32-bit pid, and the digit test keeps stol from
    // throwing.
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH proves it
    // gone: a refusal for lack of permission means it still runs, so its folder stays.
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) {
      std::error_code gone;
      fs::remove_all(it->path(), gone);
    }
  }
}

}  // namespace

EditorSession::EditorSession(GameSession& session)
    : session_(session),
      custom_(session.store().filePath().parent_path(), session.runtime().assetDir()),
      play_(session, custom_) {
  current_ = this;
  sweepScratch(custom_.folder());
  // The runtime keeps its hooks for good: this one does nothing once the session is gone.
  session.runtime().addFrameHook([this, alive = std::weak_ptr<bool>(alive_)](double) {
    if (!alive.expired() && runner_.running()) pollProof();
  });
}

EditorSession::~EditorSession() {
  // A newer session may have taken over `current_`, which must then be left alone.
  if (current_ == this) current_ = nullptr;
  alive_.reset();
  runner_.cancel();
  std::error_code ec;
  fs::remove_all(custom_.folder() / (".drive-" + std::to_string(::getpid())), ec);
}

std::string EditorSession::newLevel(float width, float length, Biome biome) {
  // Written as a negated "in range" so that NaN, which fails each comparison, is refused too.
  if (!(width >= EditLevel::kMinSide && width <= EditLevel::kMaxSide &&
        length >= EditLevel::kMinSide && length <= EditLevel::kMaxSide))
    return "a new level is " + std::to_string(int(EditLevel::kMinSide)) + " to " +
           std::to_string(int(EditLevel::kMaxSide)) + " metres a side";
  runner_.cancel();
  level_ = EditLevel::flat(width, length, biome);
  name_.clear();
  proof_.reset();
  return {};
}

std::string EditorSession::openGameLevel(int level) {
  if (level < 1 || level > game::kLevelCount)
    return "the game's levels are 1 to " + std::to_string(game::kLevelCount);
  std::string error;
  const fs::path file =
      session_.runtime().assetDir() / "levels" / ("level_" + std::to_string(level) + ".json");
  // Decoded before anything is touched: a file that fails leaves the current level, its name and a
  // running proof as they were.
  std::optional<LevelData> d = decodeLevel(file, session_.runtime().assetDir(), &error);
  if (!d) return error;
  runner_.cancel();
  // A copy to start from: it gets a name of its own when it is saved.
  d->silverMs = d->goldMs = 0;
  level_.emplace(std::move(*d));
  name_.clear();
  proof_.reset();
  return {};
}

std::string EditorSession::openCustom(const std::string& name) {
  std::string error;
  std::optional<LevelData> d = custom_.load(name, &error);
  if (!d) return error;
  runner_.cancel();
  level_.emplace(std::move(*d));
  name_ = name;
  // The stored proof is taken as it is; proof() still compares its hash with the level before
  // handing it out.
  proof_ = custom_.proof(name);
  return {};
}

std::string EditorSession::save(const std::string& name) {
  if (!level_) return "there is no level to save: make or open one first";
  if (std::string why = custom_.save(name, level_->data()); !why.empty()) return why;
  name_ = name;
  level_->markSaved();
  // A proof outdated by an edit is not kept, because proof() returns null for it. An error from
  // here concerns the proof alone: the level is already saved under its new name.
  if (const ProofResult* p = proof()) return custom_.keepProof(name, *p);
  return {};
}

std::string EditorSession::exportTo(const std::string& name, const fs::path& file) {
  return custom_.exportTo(name, file);
}

std::string EditorSession::importFrom(const fs::path& file, std::string* name) {
  return custom_.importFrom(file, name);
}

// Checks the level, then writes its three files to a fresh folder such as ".drive-41/level", the
// name pattern sweepScratch looks for. `levelFile` is set only on success.
std::string EditorSession::writeScratch(const std::string& what, const LevelFiles& files,
                                        fs::path* levelFile) {
  const std::string name = name_.empty() ? kUnnamed : name_;
  if (std::string why = checkLevel(files, name, session_.runtime().assetDir(), custom_.folder());
      !why.empty())
    return "the level cannot be played: " + why;
  // Apart from the saved level (which may not be saved yet).
  const fs::path dir = custom_.folder() / ("." + what + "-" + std::to_string(::getpid())) / "level";
  std::error_code ec;
  fs::remove_all(dir.parent_path(), ec);
  fs::create_directories(dir, ec);
  if (ec) return "cannot make the folder " + dir.string() + " (" + ec.message() + ")";
  // The level file goes last, so a failed picture write returns before it is written.
  for (const auto& [file, bytes] : {std::pair{name + "_height.png", &files.heightPng},
                                    std::pair{name + "_surface.png", &files.surfacePng},
                                    std::pair{name + ".json", &files.levelJson}}) {
    std::string error;
    if (!writeFileDurably(dir / file, *bytes, 0600, &error)) return error;
  }
  *levelFile = dir / (name + ".json");
  return {};
}

std::string EditorSession::testDrive() {
  if (!level_) return "there is no level to drive: make or open one first";
  fs::path file;
  const LevelFiles files = encodeLevel(level_->data(), name_.empty() ? kUnnamed : name_);
  if (std::string why = writeScratch("drive", files, &file); !why.empty()) return why;
  // The run's name stays empty, so a test drive keeps no record, and its vehicle stays at -1, the
  // garage's choice.
  CustomPlay::Run run;
  run.levelFile = file;
  return play_.start(run);
}

std::string EditorSession::startProof(const fs::path& game) {
  if (!level_) return "there is no level to prove: make or open one first";
  runner_.cancel();  // before its folder is written again
  const LevelFiles files = encodeLevel(level_->data(), name_.empty() ? kUnnamed : name_);
  fs::path levelFile;
  if (std::string why = writeScratch("proof", files, &levelFile); !why.empty()) return why;
  // Two steps up from the level file: ".proof-41/level/Unnamed.json" leads to ".proof-41".
  const fs::path scratch = levelFile.parent_path().parent_path();
  ProofRequest r;
  r.game = game;
  r.levelFile = levelFile;
  r.assetDir = session_.runtime().assetDir();
  r.scratch = scratch;
  r.levelHash = levelHash(files);
  r.coinCount = int(level_->data().coins.size());
  r.boxCount = int(level_->data().boxes.size());
  std::string error;
  if (!runner_.start(r, &error)) return error;
  // The earlier proof is dropped only once the new one has started; a failed start leaves it in
  // place.
  proof_.reset();
  provingHash_ = r.levelHash;
  return {};
}

ProofProgress EditorSession::pollProof() {
  // Read before poll(), so the result is taken only on the call that sees the runner finish. Later
  // calls do not overwrite `proof_`, which may belong to another level by then.
  const bool wasRunning = runner_.running();
  ProofProgress p = runner_.poll();
  progress_ = p;
  if (wasRunning && p.done && runner_.result()) {
    proof_ = *runner_.result();
    // The runs were of the level as it was when the proof began; an edit since outdates them.
    if (level_ && hashOf(*level_, kUnnamed) == provingHash_ && proof_->proven())
      (void)level_->setMedals(proof_->silverMs, proof_->goldMs);
  }
  return p;
}

// Encodes the level again on each call, so an edit needs no bookkeeping to hide the proof, and
// going back to the proven content shows it again. The pointer is into `proof_`: do not hold it
// across a call that replaces or resets the proof.
const ProofResult* EditorSession::proof() const {
  if (!proof_ || !level_ || hashOf(*level_, kUnnamed) != proof_->levelHash) return nullptr;
  return &*proof_;
}

}  // namespace vorn
