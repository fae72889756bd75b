// The replay file: a RunRecord in a small binary form (little-endian; each step stores only the
// controls that changed since the step before), closed by a checksum so that a cut-off or
// damaged file is told apart from a good one.
#pragma once

#include <optional>
#include <string>

#include "content/drive/run_record.h"

namespace vorn {

// False with `error` set when the file cannot be written. Written durably (writeFileDurably), mode
// 0600: after a crash or a power cut the file on disk is the old replay or the new one, whole.
bool writeReplay(const std::string& path, const RunRecord& run, std::string* error);

// The record, or nothing with `error` saying what is wrong in one line (cannot be read, not a
// replay, a newer format, truncated, damaged).
std::optional<RunRecord> readReplay(const std::string& path, std::string* error);

// The same, from bytes already in memory (what the file reader and the tests use).
std::optional<RunRecord> parseReplay(const std::string& bytes, std::string* error);
std::string encodeReplay(const RunRecord& run);

}  // namespace vorn
