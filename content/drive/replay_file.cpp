/*
 * Turns a RunRecord into bytes and back, and moves those bytes to and from disk. encodeReplay and
 * parseReplay walk the same fields in the same order through Writer and Reader, so a change to one
 * needs its mirror in the other and a new kFormat. Reader throws Truncated or Damaged from
 * wherever it stands, and parseReplay turns either into one line of error text, so neither leaves
 * it. writeReplay and readReplay add the file handling around the two.
 */
#include "content/drive/replay_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/store/durable_sync.h"

namespace vorn {
namespace {

constexpr char kMagic[8] = {'V', 'O', 'R', 'N', 'R', 'P', 'L', 'Y'};
constexpr uint32_t kFormat = 1;
// Bounds on what a file may claim, so that a damaged count cannot ask for gigabytes.
constexpr uint32_t kMaxSteps = 50'000'000;  // about 11 days of play
constexpr uint32_t kMaxPrefs = 100'000;
constexpr uint32_t kMaxText = 1 << 20;
constexpr uintmax_t kMaxFileBytes = 512u << 20;

// One such byte opens each step and says what follows it: an i16 each for kThrottle, kBrake and
// kSteer, two floats for kLook. kReset is all in the bit and adds no bytes.
enum StepBits : uint8_t { kThrottle = 1, kBrake = 2, kSteer = 4, kLook = 8, kReset = 16 };

// 32-bit FNV-1a. The cast to uint8_t matters: where char is signed, a byte of 0x80 or more would
// otherwise be sign-extended into the upper bits.
uint32_t fnv(const char* data, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) {
    h ^= static_cast<uint8_t>(data[i]);
    h *= 16777619u;
  }
  return h;
}

struct Writer {
  std::string out;
  void u8(uint8_t v) { out.push_back(static_cast<char>(v)); }
  void u32(uint32_t v) {
    // Shifting by 0, 8, 16 and 24 makes the layout independent of the host's byte order:
    // 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void i16(int16_t v) {
    uint16_t u = static_cast<uint16_t>(v);
    u8(static_cast<uint8_t>(u));
    u8(static_cast<uint8_t>(u >> 8));
  }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void f32(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    u32(bits);
  }
  // A length in bytes, then the bytes without a terminator.
  void text(const std::string& s) {
    u32(static_cast<uint32_t>(s.size()));
    out += s;
  }
};

// Reading runs out of bytes: the file was cut short.
struct Truncated {};
// The bytes are there but break a rule of the format; `why` follows "damaged: " in the error.
struct Damaged {
  std::string why;
};

// `at` is the next unread byte and never passes in.size(): u8 tests before it advances, text tests
// the whole length. The input is held by reference and must outlive the Reader.
struct Reader {
  const std::string& in;
  size_t at = 0;
  uint8_t u8() {
    if (at >= in.size()) throw Truncated{};
    return static_cast<uint8_t>(in[at++]);
  }
  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(u8()) << (8 * i);
    return v;
  }
  int16_t i16() {
    // Separate declarators run in order, so the low byte is read first; two u8() calls inside one
    // `|` would leave the order open.
    uint16_t lo = u8(), hi = u8();
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  float f32() {
    uint32_t bits = u32();
    float f = 0;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  std::string text() {
    uint32_t n = u32();
    if (n > kMaxText) throw Damaged{"a text of " + std::to_string(n) + " bytes"};
    // Compares with what is left instead of testing at + n, so no sum can overflow.
    if (in.size() - at < n) throw Truncated{};
    std::string s = in.substr(at, n);
    at += n;
    return s;
  }
};

}  // namespace

std::string encodeReplay(const RunRecord& run) {
  Writer w;
  w.out.append(kMagic, sizeof kMagic);
  w.u32(kFormat);
  w.text(run.version);
  w.text(run.build);
  w.u32(run.seed);
  w.i32(run.level);
  w.i32(run.vehicle);
  w.u32(static_cast<uint32_t>(run.prefs.size()));
  for (const auto& [key, value] : run.prefs) {
    w.text(key);
    if (const int* n = std::get_if<int>(&value)) {
      w.u8(0);
      w.i32(*n);
    } else {
      w.u8(1);
      w.text(std::get<std::string>(value));
    }
  }
  w.u32(static_cast<uint32_t>(run.steps.size()));
  w.i32(run.finishStep);
  // Starts with all controls at zero, as the parser's `last` does. Throttles of 0, 16384, 16384
  // with nothing else set write the throttle in the second step only: 5, 7 and 5 bytes.
  StepInput last;
  for (size_t i = 0; i < run.steps.size(); ++i) {
    const StepInput& s = run.steps[i];
    // Look belongs to a single step, so it is compared with zero and not with the step before.
    bool look = s.look.x != 0 || s.look.y != 0;
    uint8_t bits = (s.throttle != last.throttle ? kThrottle : 0) |
                   (s.brake != last.brake ? kBrake : 0) | (s.steer != last.steer ? kSteer : 0) |
                   (look ? kLook : 0) | (s.reset ? kReset : 0);
    w.u8(bits);
    if (bits & kThrottle) w.i16(s.throttle);
    if (bits & kBrake) w.i16(s.brake);
    if (bits & kSteer) w.i16(s.steer);
    if (look) {
      w.f32(s.look.x);
      w.f32(s.look.y);
    }
    // A missing hash is written as 0, which keeps one hash per step in the file.
    w.u32(i < run.poses.size() ? run.poses[i] : 0);
    last = s;
  }
  // A track that does not match the steps one for one is left out whole; the count 0 tells the
  // parser there is none.
  const bool track = run.track.size() == run.steps.size() && !run.track.empty();
  w.u32(track ? static_cast<uint32_t>(run.track.size()) : 0);
  if (track)
    for (const PoseSample& p : run.track) {
      w.f32(p.position.x);
      w.f32(p.position.y);
      w.f32(p.position.z);
      // Clamped before scaling because rounding can push a component past 1: 1.0001 would give
      // 32770, more than an int16_t holds.
      for (float c : {p.rotation.w, p.rotation.x, p.rotation.y, p.rotation.z})
        w.i16(static_cast<int16_t>(std::lround(std::clamp(c, -1.0f, 1.0f) * 32767)));
    }
  // The sum covers everything before it, the magic included.
  w.u32(fnv(w.out.data(), w.out.size()));
  return w.out;
}

std::optional<RunRecord> parseReplay(const std::string& bytes, std::string* error) {
  auto failWith = [&](const std::string& why) -> std::optional<RunRecord> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return failWith("not a replay file");
  Reader r{bytes, sizeof kMagic};
  RunRecord run;
  uint32_t steps = 0;
  size_t readSteps = 0;
  try {
    uint32_t format = r.u32();
    // Tested before anything else is read, since the layout of the rest depends on the format.
    if (format != kFormat)
      return failWith("a replay of format " + std::to_string(format) + "; this game reads format " +
                      std::to_string(kFormat));
    run.version = r.text();
    run.build = r.text();
    run.seed = r.u32();
    run.level = r.i32();
    run.vehicle = r.i32();
    uint32_t prefs = r.u32();
    if (prefs > kMaxPrefs) throw Damaged{std::to_string(prefs) + " saved keys"};
    for (uint32_t i = 0; i < prefs; ++i) {
      std::string key = r.text();
      uint8_t type = r.u8();
      if (type == 0)
        run.prefs.emplace_back(key, r.i32());
      else if (type == 1)
        run.prefs.emplace_back(key, r.text());
      else
        throw Damaged{"a saved key of unknown type " + std::to_string(type)};
    }
    steps = r.u32();
    if (steps > kMaxSteps) throw Damaged{std::to_string(steps) + " steps"};
    run.finishStep = r.i32();
    // The step count is widened to a signed type: compared as uint32_t, a finishStep of -1 would
    // become 4294967295 and every unfinished run would be refused.
    if (run.finishStep < -1 || run.finishStep > static_cast<int64_t>(steps))
      throw Damaged{"a finish at step " + std::to_string(run.finishStep)};
    // Every step takes at least five bytes: a claim the file cannot hold is a cut-off file.
    if ((bytes.size() - r.at) / 5 < steps)
      run.steps.reserve((bytes.size() - r.at) / 5);
    else
      run.steps.reserve(steps);
    StepInput last;
    for (; readSteps < steps; ++readSteps) {
      uint8_t bits = r.u8();
      // An unknown bit might announce bytes this parser would not consume, and all later steps
      // would be read out of place.
      if (bits & ~(kThrottle | kBrake | kSteer | kLook | kReset))
        throw Damaged{"step " + std::to_string(readSteps + 1) + " is not a step"};
      // Controls whose bit is clear keep the last step's value; look and reset are not carried
      // over.
      StepInput s = last;
      s.look = {};
      s.reset = (bits & kReset) != 0;
      if (bits & kThrottle) s.throttle = r.i16();
      if (bits & kBrake) s.brake = r.i16();
      if (bits & kSteer) s.steer = r.i16();
      // Braces evaluate left to right, so x is read before y; the position below relies on the
      // same rule.
      if (bits & kLook) s.look = {r.f32(), r.f32()};
      run.steps.push_back(s);
      run.poses.push_back(r.u32());
      last = s;
    }
    uint32_t track = r.u32();
    if (track != 0 && track != steps)
      throw Damaged{"a track of " + std::to_string(track) + " poses for " + std::to_string(steps) +
                    " steps"};
    // A pose takes 20 bytes, three floats and four i16, so the reservation stays within what the
    // file can hold.
    run.track.reserve(std::min<size_t>(track, (bytes.size() - r.at) / 20));
    for (uint32_t i = 0; i < track; ++i) {
      PoseSample p;
      p.position = {r.f32(), r.f32(), r.f32()};
      float q[4];
      for (float& c : q) c = r.i16() / 32767.0f;
      // Rounding to 1/32767 leaves the quaternion slightly off unit length.
      p.rotation = Quat{q[0], q[1], q[2], q[3]}.normalized();
      run.track.push_back(p);
    }
    // Noted before the sum is read, because the sum does not cover itself.
    size_t body = r.at;
    uint32_t sum = r.u32();
    if (r.at != bytes.size()) throw Damaged{"data after its end"};
    if (sum != fnv(bytes.data(), body)) throw Damaged{"a checksum that does not match"};
  } catch (const Truncated&) {
    // Once the step count is known the message can give progress. A file cut in its track or
    // checksum has all its steps, so it reports, say, 900 of 900.
    if (steps > 0 || readSteps > 0)
      return failWith("truncated: it ends after " + std::to_string(readSteps) + " of " +
                      std::to_string(steps) + " steps");
    return failWith("truncated: it ends inside its header");
  } catch (const Damaged& d) {
    return failWith("damaged: " + d.why);
  }
  return run;
}

bool writeReplay(const std::string& path, const RunRecord& run, std::string* error) {
  namespace fs = std::filesystem;
  const std::string tmp = path + ".tmp";
  const std::string bytes = encodeReplay(run);
  // Private to the player, as the save it holds; a link planted at the temporary name is not
  // followed.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  // write may take only part of the bytes, so `done` carries the loop on; an interrupted call is
  // repeated, and a return of 0 counts as failure.
  for (size_t done = 0; ok && done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    done += ok ? static_cast<size_t>(n) : 0;
  }
  // Some file systems report a failed write only at close, so the result counts before the rename.
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  std::error_code ec;
  if (!ok) {
    if (error) *error = "cannot write " + tmp + ": " + std::strerror(errno);
    if (fd >= 0) fs::remove(tmp, ec);
    return false;
  }
  // The temporary file sits in the same folder as `path`, which lets the rename replace the old
  // replay in one step.
  fs::rename(tmp, path, ec);
  if (ec) {
    if (error) *error = "cannot move " + tmp + " to " + path + ": " + ec.message();
    fs::remove(tmp, ec);
    return false;
  }
  syncSavedFiles();
  return true;
}

std::optional<RunRecord> readReplay(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    if (error) *error = "cannot read the replay " + path + ": no such file";
    return std::nullopt;
  }
  // file_size returns the largest uintmax_t on failure, so a size that cannot be read is refused
  // here too.
  if (fs::file_size(path, ec) > kMaxFileBytes) {
    if (error) *error = "the replay " + path + " is too large to be a replay";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    if (error) *error = "cannot read the replay " + path;
    return std::nullopt;
  }
  std::string why;
  auto run = parseReplay(bytes, &why);
  // The parser's messages are worded to follow "is": "not a replay file", "truncated: ...",
  // "damaged: ...".
  if (!run && error) *error = "the replay " + path + " is " + why;
  return run;
}

}  // namespace vorn
