// One private scratch directory for a fuzzing process, in memory where the system offers it
// (/dev/shm), so that the store's synced writes cost nothing; removed at exit.
#pragma once

#include <filesystem>
#include <string>

namespace vorn::fuzz {

const std::filesystem::path& scratchDir();
// Writes `size` bytes to `file` (replacing it).
void writeBytes(const std::filesystem::path& file, const unsigned char* data, size_t size);
// The whole of `file` (empty when it cannot be read).
std::string readBytes(const std::filesystem::path& file);

}  // namespace vorn::fuzz
