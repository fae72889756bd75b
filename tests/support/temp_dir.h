// A fresh directory per test under $TMPDIR (or /tmp), removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vorn::testing {

// Owns one uniquely named directory from construction to destruction, while the free helpers read,
// write and inspect files by path, independent of it.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/vorn-store-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    // mkdtemp replaces the X's inside pattern itself, so the path is copied only after the call.
    path_ = pattern;
  }
  // Each directory gets its mode back before increment() tries to open it; the error_code
  // overloads keep the filesystem calls from throwing filesystem errors here.
  ~TempDir() {
    std::error_code ec;
    // Tests take permissions away; give them back so that removal can descend.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0700);
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the same directory a second time.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string, just like an empty one.
inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Masks off the file type: 0100644 gives 0644. A failed stat gives 0, the same as mode 0000.
inline unsigned modeOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

}  // namespace vorn::testing
