/*
 * Replaces a file's contents in one step by filling a temporary file beside it and renaming that
 * over the target. A failure up to and including the rename removes the temporary file and leaves
 * the target as it was. The open, write, fsync and rename steps go through a replaceable table of
 * calls, while the rest go straight to the system.
 */
#include "engine/store/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/store/durable_sync.h"

namespace vorn {
namespace {

const DurableFileCalls kSystem{
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    ::write,
    ::fsync,
    ::rename,
};
const DurableFileCalls* calls = &kSystem;

// Reads errno, so it must run before another call can change it. The constant false lets callers
// return it directly, and error may be null.
bool fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

}  // namespace

void setDurableFileCalls(const DurableFileCalls* c) {
  calls = c ? c : &kSystem;
}

bool writeFileDurably(const std::filesystem::path& file, const std::string& bytes, mode_t mode,
                      std::string* error) {
  const std::string tmp = file.string() + ".tmp";
  // A link planted at the temporary name is not followed.
  int fd = calls->open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail(error, "cannot write " + tmp);
  // O_CREAT applies its mode only to a new file, so a leftover temporary file would otherwise keep
  // its old one.
  bool ok = ::fchmod(fd, mode) == 0;
  // A write may take only part of the data: if 4096 of 10000 bytes go through, the next round
  // starts at 4096 with 5904 left. Empty input skips the loop and yields an empty file.
  for (size_t done = 0; ok && done < bytes.size();) {
    ssize_t n = calls->write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    // A zero return sets no errno, so fail would have no cause to report.
    if (n == 0) errno = EIO;
    done += ok ? static_cast<size_t>(n) : 0;
  }
  ok = ok && calls->fsync(fd) == 0;
  const int writeErrno = errno;
  // close stands first so that the descriptor is released even when an earlier step failed.
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    errno = writeErrno ? writeErrno : errno;
    fail(error, "cannot write " + tmp);
    ::unlink(tmp.c_str());
    return false;
  }
  if (calls->rename(tmp.c_str(), file.c_str()) != 0) {
    fail(error, "cannot move " + tmp + " to " + file.string());
    ::unlink(tmp.c_str());
    return false;
  }
#ifndef __EMSCRIPTEN__
  // The rename is in the directory: synced, it survives a power cut. (In the browser the files
  // live in memory until syncSavedFiles hands them to IndexedDB.)
  std::filesystem::path dir = file.parent_path();
  int dfd = calls->open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  // From here on, false means the new contents already stand at the target name but the rename may
  // not be on disk.
  if (dfd < 0) return fail(error, "cannot open the folder of " + file.string());
  ok = calls->fsync(dfd) == 0;
  ::close(dfd);
  if (!ok) return fail(error, "cannot sync the folder of " + file.string());
#endif
  syncSavedFiles();
  return true;
}

}  // namespace vorn
