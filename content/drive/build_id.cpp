#include "content/drive/build_id.h"

#ifndef __EMSCRIPTEN__
#include <elf.h>
#include <link.h>
#endif

#include <cstdio>
#include <cstring>
#include <fstream>

namespace vorn {
namespace {

#ifdef __EMSCRIPTEN__
// A WebAssembly module carries no ELF notes: the moment it was compiled stands for its build.
std::string computeId() {
  return "web-" __DATE__ "-" __TIME__;
}
#else
int findNote(struct dl_phdr_info* info, size_t, void* out) {
  // The first object listed is the program itself.
  auto* id = static_cast<std::string*>(out);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
    const char* end = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      const auto* n = reinterpret_cast<const ElfW(Nhdr)*>(p);
      const char* name = p + sizeof(ElfW(Nhdr));
      const char* desc = name + ((n->n_namesz + 3) & ~3u);
      if (n->n_type == NT_GNU_BUILD_ID && n->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        char hex[3];
        for (unsigned k = 0; k < n->n_descsz; ++k) {
          std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(desc[k]));
          *id += hex;
        }
        return 1;
      }
      p = desc + ((n->n_descsz + 3) & ~3u);
    }
  }
  return 1;  // only the program
}

std::string computeId() {
  std::string id;
  dl_iterate_phdr(findNote, &id);
  if (!id.empty()) return id;
  // No build id linked in: a hash of the program file stands for it.
  std::ifstream in("/proc/self/exe", std::ios::binary);
  uint64_t h = 1469598103934665603ull;
  char buf[1 << 16];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      h ^= static_cast<unsigned char>(buf[i]);
      h *= 1099511628211ull;
    }
  }
  char hex[24];
  std::snprintf(hex, sizeof hex, "file-%016llx", static_cast<unsigned long long>(h));
  return hex;
}
#endif

}  // namespace

const std::string& buildId() {
  static const std::string id = computeId();
  return id;
}

const char* gameVersion() {
  return VORN_VERSION;
}

}  // namespace vorn
