// The replay file: a RunRecord in a small binary form (little-endian; each step stores only the
// controls that changed since the step before), closed by a checksum so that a cut-off or
// damaged file is told apart from a good one.
#pragma once

#include <optional>
#include <string>

#include "content/drive/run_record.h"

namespace vorn {

// False with `error` set when the file cannot be written. Writes a temporary file and renames it
// over `path`, so a replay on disk is never half written.
bool writeReplay(const std::string& path, const RunRecord& run, std::string* error);

// The record, or nothing with `error` saying what is wrong in one line (cannot be read, not a
// replay, a newer format, truncated, damaged).
std::optional<RunRecord> readReplay(const std::string& path, std::string* error);

// The same, from bytes already in memory (what the file reader and the tests use).
std::optional<RunRecord> parseReplay(const std::string& bytes, std::string* error);
std::string encodeReplay(const RunRecord& run);

}  // namespace vorn
