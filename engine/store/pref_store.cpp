/*
 * Serves saved preferences from an in-memory cache and writes each change to the database at once.
 * Opening prepares the directory and file, then hands the loaded rows to the constructor. Both
 * setters write first and pass the outcome to remember, which updates the cache even when the
 * write failed and keeps in unsaved_ what the database still holds for that key. Reads, the key
 * list and the dump come from the cache, so they include values that did not reach the disk.
 */
#include "engine/store/pref_store.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/base/log.h"
#include "engine/store/durable_sync.h"
#include "engine/store/json_text.h"
#include "engine/store/pref_db.h"
#include "engine/store/store_files.h"

namespace vorn {

// Returns a usable store or throws, never null.
std::unique_ptr<PrefStore> PrefStore::open(const std::filesystem::path& dataDir) {
  storefiles::ensurePrivateDir(dataDir);
  const std::filesystem::path file = dataDir / kFileName;
  // SQLite opens a save in a read-only directory and fails only at the first write (it cannot
  // make the -wal); and a move-aside would fail there too. Ask the directory first, by name.
  storefiles::requireWritableDir(dataDir);
  // PrefDb::open does not ask SQLite to create a file, so one must be in place before each call to
  // it.
  storefiles::ensurePrivateFile(file);
  PrefDb::Opened opened = PrefDb::open(file);
  if (opened.readOnly)
    throw std::runtime_error("save store: " + file.string() +
                             " is intact but cannot be written (read-only); nothing was moved or "
                             "changed: make it writable or pass --data-dir DIR");
  // Locks, lack of memory or a full disk leave fileAtFault false, so they skip the move and end in
  // the throw below with the save still in place. Recovery is tried once: if the fresh file fails
  // too, that also throws.
  if (!opened.db && opened.fileAtFault) {
    storefiles::requireRoom(dataDir);
    const std::filesystem::path moved = storefiles::moveAside(file);
    Log::warning("save store " + file.string() + " was unusable (" + opened.error +
                 "); moved it to " + moved.string() + " and started a fresh store");
    storefiles::ensurePrivateFile(file);
    opened = PrefDb::open(file);
  }
  if (!opened.db)
    throw std::runtime_error("save store: cannot open " + file.string() + ": " + opened.error);
  return std::unique_ptr<PrefStore>(
      new PrefStore(file, std::move(opened.db), std::move(opened.rows)));
}

std::filesystem::path PrefStore::defaultDataDir() {
  constexpr const char* kAppDir = "vorn-offroad";
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / kAppDir;
  const char* home = std::getenv("HOME");
  // An unset and an empty HOME are treated alike, falling back to the user's passwd entry, which
  // may itself be absent.
  if (!home || !home[0]) {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (!home || !home[0])
    throw std::runtime_error("save store: no home directory known; pass --data-dir DIR");
  return std::filesystem::path(home) / ".local" / "share" / kAppDir;
}

PrefStore::PrefStore(std::filesystem::path file, std::unique_ptr<PrefDb> db, PrefMap values)
    : file_(std::move(file)), db_(std::move(db)) {
  values_.reserve(values.size());
  for (auto& [key, value] : values) values_.emplace(key, std::move(value));
}

// Defined here because deleting through db_ needs PrefDb to be a complete type.
PrefStore::~PrefStore() = default;

// A missing key and a key holding a string both give 0, with no conversion: a stored "5" reads as
// 0. hasKey tells a missing key from a real 0.
int PrefStore::getInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : 0;
}

// The default also stands in for a key that holds an int.
std::string PrefStore::getString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

bool PrefStore::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PrefStore::setInt(std::string_view key, int value) {
  remember(key, db_->write(key, value), value);
}

void PrefStore::setString(std::string_view key, std::string_view value) {
  remember(key, db_->write(key, value), std::string(value));
}

// An empty writeError means the write succeeded. Say a key is saved as 10 and setting 20 fails:
// the cache holds 20 and unsaved_ holds 10. If 30 fails as well, unsaved_ keeps 10; once 40 is
// written, the entry is erased.
void PrefStore::remember(std::string_view key, const std::string& writeError, PrefValue value) {
  auto unsaved = unsaved_.find(key);
  if (!writeError.empty()) {
    // One line for a run of failures with the same cause (a full disk fails every write).
    if (writeError != lastWriteError_)
      Log::error("save store: could not save '" + std::string(key) + "' to " + file_.string() +
                 ": " + writeError);
    ++failedWrites_;
    lastWriteError_ = writeError;
    // Only the first failure records the old value, and it must do so before the cache is
    // overwritten below. An empty optional means the database has no row for the key.
    if (unsaved == unsaved_.end()) {
      auto it = values_.find(key);
      unsaved_.emplace(std::string(key),
                       it == values_.end() ? std::nullopt : std::optional<PrefValue>(it->second));
    }
  } else if (unsaved != unsaved_.end()) {
    unsaved_.erase(unsaved);
  }
  if (auto it = values_.find(key); it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
  syncSavedFiles();
}

// What the database holds, as opposed to what getInt and getString report. The unsaved_ entry has
// to be looked up first, since the cache already carries the newer value.
std::optional<PrefValue> PrefStore::storedValue(std::string_view key) const {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

// A failure is only logged, so the caller is not told of it.
void PrefStore::checkpoint() {
  if (std::string error = db_->checkpoint(); !error.empty())
    Log::error("save store: checkpoint of " + file_.string() + " failed: " + error);
  syncSavedFiles();
}

std::string PrefStore::dumpJson() const {
  if (values_.empty()) return "{}";
  std::string out = "{";
  const char* separator = "\n  ";
  // Sorted by key: the cache's own order depends on its hashing.
  std::vector<const PrefCache::value_type*> sorted;
  sorted.reserve(values_.size());
  for (const auto& entry : values_) sorted.push_back(&entry);
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
  for (const auto* entry : sorted) {
    const auto& [key, value] = *entry;
    out += separator;
    // The first entry gets no comma; each later one puts it before itself, so none trails at the
    // end.
    separator = ",\n  ";
    appendJsonString(out, key);
    out += ": ";
    // Whatever is not an int is taken to be a string; std::get would throw for another
    // alternative, so a new value type needs its own branch here.
    if (const int* i = std::get_if<int>(&value))
      out += std::to_string(*i);
    else
      appendJsonString(out, std::get<std::string>(value));
  }
  out += "\n}";
  return out;
}

// Sorted copies, so the order is stable and later writes do not affect the result.
std::vector<std::string> PrefStore::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& entry : values_) out.push_back(entry.first);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace vorn
