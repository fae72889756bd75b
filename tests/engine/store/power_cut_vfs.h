// A test SQLite VFS layered over the default one that models a power cut: every write and
// truncate reaches the real file at once (so SQLite sees a normal disk), but a file's durable
// image moves forward only when it is synced. At a chosen event the images freeze; after the
// store has closed, powerLoss() puts each file back to its durable image, dropping everything
// that was written but not yet synced, as a machine that lost power would.
//
// The same model serves the game's own durable file writes (the replays), installed under
// writeFileDurably with setDurableFileCalls(&PowerCutVfs::fileCalls()): a plain file's image
// moves forward when the file is synced, and a rename reaches the images when its folder is.
//
// Simplifications: a file that exists when first opened is durable as it stands, creating and
// deleting a file is durable at once, and the -shm is dropped (SQLite rebuilds it from the
// -wal on the next open).
#pragma once

#include <sqlite3.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/durable_file.h"

namespace vorn::testing {

class PowerCutVfs {
 public:
  // Becomes the default VFS until destroyed. One at a time.
  PowerCutVfs();
  ~PowerCutVfs();
  PowerCutVfs(const PowerCutVfs&) = delete;
  PowerCutVfs& operator=(const PowerCutVfs&) = delete;

  // Writes, truncates and syncs of named files so far: the points a power cut can fall between.
  long events() const { return events_; }
  // The events of plain files (writeFileDurably's), by number.
  const std::vector<long>& plainEvents() const { return plainEvents_; }
  long syncs() const { return syncs_; }
  // The images freeze right after event `n` (0: before the first).
  void cutAfter(long n) { cutAt_ = n; }
  bool isCut() const { return cutAt_ >= 0 && events_ >= cutAt_; }

  // Call with every connection closed: each file goes back to its durable image.
  void powerLoss();

  static const DurableFileCalls& fileCalls();

 private:
  struct Op {
    bool truncate;
    sqlite3_int64 offset;  // the new size for a truncate
    std::string data;
  };
  struct FileState {
    std::optional<std::string> durable;  // none: not there after a power loss
    std::vector<Op> pending;
  };
  struct File;

  static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags);
  static int remove(sqlite3_vfs*, const char* name, int syncDir);
  static int close(sqlite3_file* file);
  static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset);
  static int truncate(sqlite3_file* file, sqlite3_int64 size);
  static int sync(sqlite3_file* file, int flags);
  static void apply(std::string& image, const Op& op);
  // Counts one event; true while the images still follow the files.
  bool event();
  bool plainEvent();
  // A plain file first seen: what is on disk now counts as durable.
  FileState& track(const std::string& path);
  static int openPlain(const char* path, int flags, mode_t mode);
  static ssize_t writePlain(int fd, const void* data, size_t size);
  static int syncPlain(int fd);
  static int renamePlain(const char* from, const char* to);

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  bool methodsReady_ = false;
  std::map<std::string, FileState> files_;
  std::map<int, std::pair<std::string, bool>> plainFds_;  // path, a folder
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> renames_;  // by folder
  long events_ = 0, syncs_ = 0, cutAt_ = -1;
  std::vector<long> plainEvents_;
};

}  // namespace vorn::testing
