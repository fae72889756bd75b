#include "engine/store/store_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vorn::storefiles {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& what, const fs::path& path, int err) {
  throw std::runtime_error("save store: " + what + " " + path.string() + ": " + std::strerror(err));
}

// Looks at the name itself, so a dangling symlink counts as taken.
bool taken(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

fs::path withSuffix(const fs::path& path, const char* suffix) {
  return fs::path(path.string() + suffix);
}

}  // namespace

void ensurePrivateDir(const fs::path& dir) {
  fs::path walked;
  for (const fs::path& part : dir) {
    walked /= part;
    if (taken(walked)) continue;
    if (::mkdir(walked.c_str(), 0700) == 0) {
      // mkdir honours the umask, which may have taken owner bits too.
      if (::chmod(walked.c_str(), 0700) != 0) fail("cannot set the mode of", walked, errno);
    } else if (errno != EEXIST) {
      fail("cannot create the directory", walked, errno);
    }
  }
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) fail("cannot use", dir, ENOTDIR);
}

void ensurePrivateFile(const fs::path& file) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return;
    fail("cannot create", file, errno);
  }
  int err = ::fchmod(fd, 0600) == 0 ? 0 : errno;
  ::close(fd);
  if (err != 0) fail("cannot set the mode of", file, err);
}

void requireWritableDir(const fs::path& dir) {
  // A real attempt, not access(2): it answers for root and for read-only mounts alike. An
  // unnamed file leaves nothing behind even when the game is killed right here; file systems
  // without them get a named one, removed at once.
  int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  std::string probe;
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    probe = (dir / ".prefs-probe-XXXXXX").string();
    fd = ::mkstemp(probe.data());
  }
  if (fd < 0) {
    const int err = errno;
    throw std::runtime_error("save store: the save directory " + dir.string() +
                             " cannot be written (" + std::strerror(err) +
                             "); nothing was changed: make it writable or pass --data-dir DIR");
  }
  ::close(fd);
  if (!probe.empty()) ::unlink(probe.c_str());
}

void requireRoom(const fs::path& dir) {
  // SQLite needs a few pages for the -wal and 32 KiB for the -shm before it can read a save.
  constexpr unsigned long long kRoomBytes = 256u << 10;
  struct statvfs fsInfo {};
  if (::statvfs(dir.c_str(), &fsInfo) != 0) return;  // unknown: the open says what is wrong
  if (static_cast<unsigned long long>(fsInfo.f_bavail) * fsInfo.f_frsize >= kRoomBytes) return;
  throw std::runtime_error("save store: the disk holding " + dir.string() +
                           " is full; nothing was moved or changed: free some space or pass "
                           "--data-dir DIR");
}

fs::path moveAside(const fs::path& file) {
  const std::string base = file.string() + ".corrupt-" + timestamp();
  fs::path target = base;
  for (int n = 2;
       taken(target) || taken(withSuffix(target, "-wal")) || taken(withSuffix(target, "-shm")); ++n)
    target = base + "-" + std::to_string(n);

  if (::rename(file.c_str(), target.c_str()) != 0 && errno != ENOENT)
    fail("cannot move aside", file, errno);
  for (const char* companion : {"-wal", "-shm"}) {
    fs::path from = withSuffix(file, companion);
    if (!taken(from)) continue;
    if (::rename(from.c_str(), withSuffix(target, companion).c_str()) == 0) continue;
    int err = errno;
    if (::unlink(from.c_str()) != 0 && errno != ENOENT) fail("cannot move aside", from, err);
  }
  return target;
}

}  // namespace vorn::storefiles
