/*
 * SQLite's file calls and the game's plain file calls go through to the real disk, while a second
 * record keeps what would be left after a power cut. Writes and truncates wait in a per-file list
 * until a sync folds them into that file's durable image; renames wait until their folder is
 * synced. One event counter covers both kinds of call, and once it reaches the chosen number the
 * images stop changing though the real calls go on. The callbacks are static and find their state
 * through a single live instance, so that instance must exist before the store opens and outlast
 * its connections. powerLoss() comes last and rewrites the files from the images.
 */
#include "power_cut_vfs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vorn::testing {
namespace {

// The callbacks have no object of their own to work on, so they reach the instance through this
// pointer. The constructor sets it and the destructor clears it.
PowerCutVfs* current = nullptr;
sqlite3_vfs* realVfs = nullptr;

}  // namespace

// Our part of an open file, then the real VFS's file right after it.
struct PowerCutVfs::File {
  // Must stay the first member: SQLite passes a sqlite3_file pointer, which the callbacks cast
  // straight to File.
  sqlite3_file base;
  FileState* state;  // null for files without a name (temporary files): not tracked
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// The default VFS is looked up before this one is registered as default; afterwards the same
// lookup would find this one and the calls would loop.
PowerCutVfs::PowerCutVfs() : real_(sqlite3_vfs_find(nullptr)) {
  if (current) throw std::logic_error("one PowerCutVfs at a time");
  current = this;
  realVfs = real_;
  vfs_.iVersion = 2;
  // SQLite allocates this many bytes for each open file, so it has to cover our File and the real
  // VFS's file behind it.
  vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = "vorn-power-cut";
  vfs_.xOpen = open;
  vfs_.xDelete = remove;
  // The rest only reaches the real VFS, with its own pointer.
  vfs_.xAccess = [](sqlite3_vfs*, const char* n, int f, int* out) {
    return realVfs->xAccess(realVfs, n, f, out);
  };
  vfs_.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
    return realVfs->xFullPathname(realVfs, n, size, out);
  };
  vfs_.xDlOpen = [](sqlite3_vfs*, const char* n) { return realVfs->xDlOpen(realVfs, n); };
  vfs_.xDlError = [](sqlite3_vfs*, int n, char* out) { realVfs->xDlError(realVfs, n, out); };
  vfs_.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return realVfs->xDlSym(realVfs, h, s); };
  vfs_.xDlClose = [](sqlite3_vfs*, void* h) { realVfs->xDlClose(realVfs, h); };
  vfs_.xRandomness = [](sqlite3_vfs*, int n, char* out) {
    return realVfs->xRandomness(realVfs, n, out);
  };
  vfs_.xSleep = [](sqlite3_vfs*, int us) { return realVfs->xSleep(realVfs, us); };
  vfs_.xCurrentTime = [](sqlite3_vfs*, double* t) { return realVfs->xCurrentTime(realVfs, t); };
  vfs_.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
    return realVfs->xGetLastError(realVfs, n, out);
  };
  vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) {
    return realVfs->xCurrentTimeInt64(realVfs, t);
  };
  sqlite3_vfs_register(&vfs_, 1);
}

PowerCutVfs::~PowerCutVfs() {
  sqlite3_vfs_unregister(&vfs_);
  current = nullptr;
}

// The event that reaches the limit still counts and still changes the images. After cutAfter(3),
// events 1 to 3 return true and the fourth returns false, leaving the counter at 3.
bool PowerCutVfs::event() {
  if (isCut()) return false;
  ++events_;
  return true;
}

void PowerCutVfs::apply(std::string& image, const Op& op) {
  const auto at = static_cast<size_t>(op.offset);
  if (op.truncate) {
    image.resize(at);
    return;
  }
  // A write past the end fills the gap with zeros, as a file does: 3 bytes at offset 6 of a 4 byte
  // image make 9 bytes, with bytes 4 and 5 zero.
  if (image.size() < at + op.data.size()) image.resize(at + op.data.size(), '\0');
  image.replace(at, op.data.size(), op.data);
}

int PowerCutVfs::open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags,
                      int* outFlags) {
  auto* f = reinterpret_cast<File*>(file);
  // If the real open fails, null methods tell SQLite that there is nothing to close.
  f->base.pMethods = nullptr;
  f->state = nullptr;
  int rc = realVfs->xOpen(realVfs, name, f->real(), flags, outFlags);
  if (rc != SQLITE_OK) return rc;
  PowerCutVfs& self = *current;
  // One method table serves every file. It is copied from the first file opened, which also keeps
  // the real table's version number.
  if (!self.methodsReady_) {
    // Everything the real file does, with writes, truncates, syncs and closes seen first.
    self.methods_ = *f->real()->pMethods;
    self.methods_.xClose = close;
    self.methods_.xWrite = write;
    self.methods_.xTruncate = truncate;
    self.methods_.xSync = sync;
// The real methods expect their own file, not ours, so even calls that are not modelled need a
// wrapper that passes real().
#define VORN_PASS(member, ...)                            \
  self.methods_.member = [](sqlite3_file* p, auto... a) { \
    auto* real = reinterpret_cast<File*>(p)->real();      \
    return real->pMethods->member(real, a...);            \
  }
    VORN_PASS(xRead);
    VORN_PASS(xFileSize);
    VORN_PASS(xLock);
    VORN_PASS(xUnlock);
    VORN_PASS(xCheckReservedLock);
    VORN_PASS(xFileControl);
    VORN_PASS(xSectorSize);
    VORN_PASS(xDeviceCharacteristics);
    VORN_PASS(xShmMap);
    VORN_PASS(xShmLock);
    VORN_PASS(xShmBarrier);
    VORN_PASS(xShmUnmap);
    VORN_PASS(xFetch);
    VORN_PASS(xUnfetch);
#undef VORN_PASS
    self.methodsReady_ = true;
  }
  f->base.pMethods = &self.methods_;
  if (name) {
    // A file already known with an image is left alone on reopening. Reading it again would count
    // another connection's unsynced writes as durable. Map entries do not move, so the state
    // pointer stays good while other files are added.
    auto [it, fresh] = self.files_.try_emplace(name);
    f->state = &it->second;
    if (self.isCut()) {
      // Made after the power went: gone with it.
      if (fresh) it->second.durable.reset();
    } else if (fresh || !it->second.durable) {
      // What is on disk now counts as durable.
      std::ifstream in(name, std::ios::binary);
      it->second.durable = std::string(std::istreambuf_iterator<char>(in), {});
      it->second.pending.clear();
    }
  }
  return SQLITE_OK;
}

int PowerCutVfs::remove(sqlite3_vfs*, const char* name, int syncDir) {
  PowerCutVfs& self = *current;
  // Deleting a tracked file after the cut leaves its image as it was. A -wal that SQLite deletes
  // when the store closes is therefore put back by powerLoss().
  if (auto it = self.files_.find(name); it != self.files_.end() && self.event()) {
    it->second.durable.reset();
    it->second.pending.clear();
  }
  return realVfs->xDelete(realVfs, name, syncDir);
}

int PowerCutVfs::close(sqlite3_file* file) {
  auto* f = reinterpret_cast<File*>(file);
  return f->real()->pMethods->xClose(f->real());
}

int PowerCutVfs::write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  auto* f = reinterpret_cast<File*>(file);
  // The bytes are copied because SQLite's buffer is good for this call only. After the cut the
  // write still reaches the real file, so SQLite carries on without an error.
  if (f->state && current->event())
    f->state->pending.push_back(
        {false, offset, std::string(static_cast<const char*>(data), static_cast<size_t>(amount))});
  return f->real()->pMethods->xWrite(f->real(), data, amount, offset);
}

int PowerCutVfs::truncate(sqlite3_file* file, sqlite3_int64 size) {
  auto* f = reinterpret_cast<File*>(file);
  if (f->state && current->event()) f->state->pending.push_back({true, size, {}});
  return f->real()->pMethods->xTruncate(f->real(), size);
}

int PowerCutVfs::sync(sqlite3_file* file, int flags) {
  auto* f = reinterpret_cast<File*>(file);
  if (f->state && current->event()) {
    ++current->syncs_;
    FileState& s = *f->state;
    if (!s.durable) s.durable.emplace();
    // Applied in the order they were made, so that where writes overlap the later one wins.
    for (const Op& op : s.pending) apply(*s.durable, op);
    s.pending.clear();
  }
  return f->real()->pMethods->xSync(f->real(), flags);
}

bool PowerCutVfs::plainEvent() {
  if (!event()) return false;
  plainEvents_.push_back(events_);
  return true;
}

// The disk is read on first sight only; later calls return the same state, so bytes written since
// do not slip into the image. A file that does not exist yet keeps no image.
PowerCutVfs::FileState& PowerCutVfs::track(const std::string& path) {
  auto [it, fresh] = files_.try_emplace(path);
  if (fresh && !isCut()) {
    std::ifstream in(path, std::ios::binary);
    if (in) it->second.durable = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return it->second;
}

int PowerCutVfs::openPlain(const char* path, int flags, mode_t mode) {
  PowerCutVfs& self = *current;
  const bool folder = (flags & O_DIRECTORY) != 0;
  if (!folder) {
    self.track(path);  // before a truncate: the old contents are what a cut keeps
    self.plainEvent();
  }
  int fd = ::open(path, flags, mode);
  // Closing is not seen here, so old entries stay until the descriptor number is used again and
  // gets its new path.
  if (fd >= 0) self.plainFds_[fd] = {path, folder};
  return fd;
}

ssize_t PowerCutVfs::writePlain(int fd, const void* data, size_t size) {
  // Only the event is counted. The content needs no record, since syncPlain reads the whole file
  // back from disk.
  current->plainEvent();
  return ::write(fd, data, size);
}

int PowerCutVfs::syncPlain(int fd) {
  PowerCutVfs& self = *current;
  auto it = self.plainFds_.find(fd);
  if (it != self.plainFds_.end() && self.plainEvent()) {
    ++self.syncs_;
    const auto& [path, folder] = it->second;
    if (folder) {
      // The folder must be opened under the same text as the target's parent path: a rename to
      // "saves/run" is filed under "saves", and a sync of "saves/" would not find it.
      for (const auto& [from, to] : self.renames_[path]) {
        // The target takes the source's durable image, not its current content. A new file renamed
        // without being synced has no image, so the target is gone after the cut.
        self.track(to).durable = self.track(from).durable;
        self.track(from).durable.reset();
      }
      self.renames_[path].clear();
    } else {
      std::ifstream in(path, std::ios::binary);
      self.track(path).durable = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return ::fsync(fd);
}

int PowerCutVfs::renamePlain(const char* from, const char* to) {
  PowerCutVfs& self = *current;
  // Both names are tracked before the real rename, while each still has its old content on disk.
  self.track(from);
  self.track(to);
  if (self.plainEvent())
    self.renames_[std::filesystem::path(to).parent_path().string()].emplace_back(from, to);
  return ::rename(from, to);
}

const DurableFileCalls& PowerCutVfs::fileCalls() {
  static const DurableFileCalls calls{openPlain, writePlain, syncPlain, renamePlain};
  return calls;
}

void PowerCutVfs::powerLoss() {
  namespace fs = std::filesystem;
  // Whatever is still pending, writes or renames, is dropped by never being applied.
  for (auto& [name, state] : files_) {
    std::error_code ec;
    fs::remove(name + "-shm", ec);
    if (!state.durable) {
      fs::remove(name, ec);
      continue;
    }
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << *state.durable;
  }
  // This frees the states that open files point to, which is why the connections must be closed
  // first. The event counter and the cut point stay as they are.
  files_.clear();
  plainFds_.clear();
  renames_.clear();
}

}  // namespace vorn::testing
