// Writing a whole file that must survive a crash or a power cut as either the old or the new
// version: a temporary file beside it, written, given its mode and synced, renamed over the
// target, and the directory synced so that the rename itself is on disk. The game's replays go
// this way; the saves get the same guarantee from SQLite's own journal.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace vorn {

// False with `error` saying what failed (and nothing left at the temporary name). `mode` is set
// explicitly, whatever the umask.
bool writeFileDurably(const std::filesystem::path& file, const std::string& bytes, mode_t mode,
                      std::string* error);

// The system calls the write makes that decide what a power cut keeps, so that a test can put a
// model of the disk under them (as the store's tests put one under SQLite's file layer).
struct DurableFileCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
};
// Null puts the system's own back.
void setDurableFileCalls(const DurableFileCalls* calls);

}  // namespace vorn
