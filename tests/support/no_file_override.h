// Root ignores file modes, and CI runs the tests as root. A child process that gives up the two
// capabilities behind that (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) sees read-only files and
// directories as any player does, so the read-only paths are exercised for real.
#pragma once

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace vorn::testing {

// In the calling process, for good (call it in a child): also out of the bounding set, so that a
// program it then executes does not get them back. False when the kernel refused.
inline bool dropFileOverride() {
  if (::geteuid() != 0) return true;
  const int caps[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
  for (int cap : caps)
    if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  for (int cap : caps) {
    const unsigned bit = 1u << (cap % 32);
    data[cap / 32].effective &= ~bit;
    data[cap / 32].permitted &= ~bit;
    data[cap / 32].inheritable &= ~bit;
  }
  return ::syscall(SYS_capset, &header, data) == 0;
}

// Runs `fn` in a forked child without the override and returns what it returned (at most 4 KB),
// or nothing when the child could not drop the capabilities or died.
inline std::optional<std::string> withoutFileOverride(const std::function<std::string()>& fn) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    // Appended piece by piece: GCC 12 at -O2 warns falsely (-Wrestrict) on "+" + fn().
    std::string out(1, '-');
    if (dropFileOverride()) {
      out[0] = '+';
      out += fn();
    }
    if (out.size() > 4096) out.resize(4096);
    [[maybe_unused]] ssize_t n = ::write(fds[1], out.data(), out.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    got.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  if (got.empty() || got[0] != '+') return std::nullopt;
  return got.substr(1);
}

}  // namespace vorn::testing
