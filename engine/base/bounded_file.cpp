#include "engine/base/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorn {
namespace {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

BoundedRead readBoundedFile(const std::filesystem::path& file, size_t maxBytes) {
  BoundedRead r;
  // A path that is not a regular file is refused before it is opened: where the platform's open
  // ignores O_NONBLOCK (the web build's file layer), opening a FIFO would wait for a writer.
  if (struct stat before{}; ::stat(file.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
    r.error = std::string("is ") + kindOf(before.st_mode) + ", not a regular file";
    return r;
  }
  // Non-blocking, so that opening a FIFO with no writer returns at once; the type is checked
  // again on the open descriptor, so the file cannot be swapped between the check and the read.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    r.error = std::strerror(errno);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.error = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    r.error = std::string("is ") + kindOf(st.st_mode) + ", not a regular file";
  } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    r.error = "is " + std::to_string(st.st_size) + " bytes, more than the limit of " +
              std::to_string(maxBytes);
  } else {
    r.bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // A file that grows while it is read is cut at its size when opened (plus nothing).
    while (got < r.bytes.size()) {
      const ssize_t n = ::read(fd, r.bytes.data() + got, r.bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        r.error = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    r.bytes.resize(got);
    r.ok = r.error.empty();
  }
  ::close(fd);
  if (!r.ok) r.bytes.clear();
  return r;
}

}  // namespace vorn
