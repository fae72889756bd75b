// Reads a whole input file (scene, level, script, replay) that the player or a tool may have
// pointed anywhere: only a regular file is read, and only up to a size limit, so that a
// directory, a FIFO or /dev/zero is a clear error instead of a hang or an endless allocation.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace vorn {

struct BoundedRead {
  bool ok = false;
  std::string bytes;  // the whole file when ok
  std::string error;  // why not, e.g. "is a directory, not a regular file"
};

// Large enough for any scene or level file we ship (the largest is well under 1 MB).
constexpr size_t kMaxInputFileBytes = 16u << 20;

BoundedRead readBoundedFile(const std::filesystem::path& file,
                            size_t maxBytes = kMaxInputFileBytes);

}  // namespace vorn
