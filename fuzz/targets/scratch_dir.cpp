/*
 * Gives the process one temporary directory, made on the first call and shared by later ones, with
 * helpers that move raw bytes to and from files.
 */
#include "fuzz/targets/scratch_dir.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace vorn::fuzz {

namespace fs = std::filesystem;

const fs::path& scratchDir() {
  static const fs::path dir = [] {
    std::error_code ec;
    const char* env = std::getenv("TMPDIR");
    // The error_code overload keeps a failed check of /dev/shm from throwing; an unset or empty
    // TMPDIR falls through to /tmp.
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                    : env && env[0]                  ? fs::path(env)
                                                     : fs::path("/tmp");
    std::string pattern = (base / "vorn-fuzz-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern then holds the real path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(scratchDir(), ignored);
    });
    return fs::path(pattern);
  }();
  return dir;
}

void writeBytes(const fs::path& file, const unsigned char* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A stream that failed to open already equals the end iterator, hence the empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vorn::fuzz
