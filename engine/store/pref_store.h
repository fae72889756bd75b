// The persistent key-value store behind every saved value of the game: SQLite on disk, with an
// in-memory copy that serves all reads and a write-through of every change.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/pref_value.h"

namespace vorn {

class PrefDb;

// Values are typed: a key holds either an int or a string, whichever was written last. Reading a
// key as the other type yields the reader's default, exactly as if the key were absent, while
// hasKey() still reports it present.
//
// Not thread-safe by design: all game code, the store included, runs on the frame thread.
class PrefStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  // Opens `dataDir`/prefs.sqlite, creating the directory (0700) and the file (0600) when missing.
  // A file that cannot be opened, is not a database, fails its integrity check or holds a foreign
  // schema is moved aside to prefs.sqlite.corrupt-<time>[-n] (with its -wal and -shm), one warning
  // line names both paths, and a fresh empty store is started. Throws std::runtime_error (one
  // line, nothing moved) when the file is intact but read-only, when the directory cannot be
  // written (the message names it), when even a fresh store cannot be created there, or when the
  // file is locked by another process.
  static std::unique_ptr<PrefStore> open(const std::filesystem::path& dataDir);

  // $XDG_DATA_HOME/vorn-offroad, else $HOME/.local/share/vorn-offroad (home from the password
  // database when HOME is unset). Throws std::runtime_error when no home directory is known.
  static std::filesystem::path defaultDataDir();

  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Reads never touch the disk and never allocate for the lookup itself.
  int getInt(std::string_view key) const;  // absent or string -> 0
  std::string getString(std::string_view key, std::string_view def = "") const;
  bool hasKey(std::string_view key) const;

  // Each write is one committed upsert before the call returns, so a crash or a kill right after
  // it loses nothing. When the write fails, an error line is logged (the first of a run of
  // failures) and the in-memory value is still changed: the rest of this run sees the value, only
  // the next run does not, and failedWrites() tells the game to say so.
  void setInt(std::string_view key, int value);
  void setString(std::string_view key, std::string_view value);

  // Writes that did not reach the file since the store opened, and why the last one failed.
  int failedWrites() const { return failedWrites_; }
  const std::string& lastWriteError() const { return lastWriteError_; }
  // What the file holds for `key` (as the next run will read it): the value in memory unless a
  // write of it failed, then the value it had before (nothing: absent).
  std::optional<PrefValue> storedValue(std::string_view key) const;

  // Folds the write-ahead log back into the main file without waiting for readers; call it at
  // quiet moments (level end, pause) so the automatic one rarely stalls a frame.
  void checkpoint();

  // All keys sorted, ints as JSON numbers, strings as JSON strings.
  std::string dumpJson() const;
  std::vector<std::string> keys() const;

  const std::filesystem::path& filePath() const { return file_; }

 private:
  PrefStore(std::filesystem::path file, std::unique_ptr<PrefDb> db, PrefMap values);
  // Updates the in-memory copy after a write, whether or not the write reached the disk.
  void remember(std::string_view key, const std::string& writeError, PrefValue value);

  std::filesystem::path file_;
  std::unique_ptr<PrefDb> db_;
  PrefCache values_;
  int failedWrites_ = 0;
  std::string lastWriteError_;
  // Keys whose last write failed, with what the file still holds for them.
  std::map<std::string, std::optional<PrefValue>, std::less<>> unsaved_;
};

}  // namespace vorn
