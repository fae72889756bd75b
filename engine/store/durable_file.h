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

}  // namespace vorn
