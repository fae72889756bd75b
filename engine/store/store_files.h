// File-system steps around the save file: a private data directory, a private file, and moving
// an unusable file out of the way without losing it.
#pragma once

#include <filesystem>

namespace vorn::storefiles {

// Creates `dir` and any missing parents with mode 0700 whatever the umask; directories that
// already exist keep their mode. Throws std::runtime_error when `dir` cannot be a directory.
void ensurePrivateDir(const std::filesystem::path& dir);

// Creates an empty file with mode 0600 unless something already exists at `file`.
// Throws std::runtime_error when it cannot be created.
void ensurePrivateFile(const std::filesystem::path& file);

// Throws std::runtime_error naming `dir` when no file can be created in it (the store needs room
// for its -wal and -shm beside the save, and for a moved-aside copy).
void requireWritableDir(const std::filesystem::path& dir);

// Throws std::runtime_error naming `dir` when its disk is full: an intact save that cannot be
// read for want of room is never taken for a damaged one.
void requireRoom(const std::filesystem::path& dir);

// Renames `file` to `file`.corrupt-<local time>[-n], a name not in use, and its -wal and -shm
// companions to that name plus -wal / -shm, so the set can still be opened together. Returns the
// new name. Throws std::runtime_error when the file cannot be moved, or when a companion can be
// neither moved nor removed (a stale -wal would be replayed into the fresh store).
std::filesystem::path moveAside(const std::filesystem::path& file);

}  // namespace vorn::storefiles
