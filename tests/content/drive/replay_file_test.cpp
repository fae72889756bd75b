// The replay file: what is written is what is read back, and a file cut short or changed
// anywhere is refused with a line that says so, never read as another run.
#include "content/drive/replay_file.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vorn::testing {
namespace {

// The same run on each call, so a test can call it again for the expected value instead of keeping
// a copy. The seed of 4000000000 is above what a signed 32-bit number holds, and the prefs mix
// ints, a negative one among them, with strings that carry quotes and a non-ASCII letter.
RunRecord sample() {
  RunRecord r;
  r.version = "0.1.0";
  r.build = "0123abcd";
  r.seed = 4000000000u;
  r.level = 9;
  r.vehicle = 3;
  r.prefs = {{"Level0", 1}, {"TotalCash", -5}, {"name", std::string("Zoë \"Z\"")}, {"pic", ""}};
  // Forty steps in three phases: throttle for 0 to 19, coasting for 20 to 29, braking from 30 on.
  // The steering cycles through -3000 to 3000, so negative inputs are written too.
  for (int i = 0; i < 40; ++i) {
    StepInput s;
    s.throttle = static_cast<int16_t>(i < 20 ? kControlScale : 0);
    s.brake = static_cast<int16_t>(i >= 30 ? kControlScale / 3 : 0);
    s.steer = static_cast<int16_t>((i % 7 - 3) * 1000);
    if (i % 9 == 0) s.look = {2.5f, -0.125f};
    s.reset = i == 25;  // Reset pressed once
    r.steps.push_back(s);
    // The unsigned product wraps at 32 bits, which is well defined, and the odd factor keeps the
    // forty hashes distinct.
    r.poses.push_back(0x9e3779b9u * static_cast<uint32_t>(i + 1));
    r.track.push_back({{0.5f * i, 1.25f, -3.0f * i}, Quat::axisAngle({0, 1, 0}, 9.0f * i)});
  }
  r.finishStep = 33;
  return r;
}

void expectSame(const RunRecord& a, const RunRecord& b) {
  EXPECT_EQ(a.version, b.version);
  EXPECT_EQ(a.build, b.build);
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.vehicle, b.vehicle);
  EXPECT_EQ(a.prefs, b.prefs);
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_EQ(a.poses, b.poses);
  EXPECT_EQ(a.finishStep, b.finishStep);
  // Stops here when the lengths differ, since the loop indexes both tracks by the size of the
  // first. Positions must match exactly, while rotations may lose a little precision in the file.
  ASSERT_EQ(a.track.size(), b.track.size());
  for (size_t i = 0; i < a.track.size(); ++i) {
    EXPECT_EQ(a.track[i].position, b.track[i].position);
    EXPECT_LT(angleBetween(a.track[i].rotation, b.track[i].rotation), 0.1f) << "pose " << i;
  }
}

TEST(ReplayFile, ReadsBackWhatWasWritten) {
  TempDir dir;
  std::string path = (dir.path() / "run.replay").string();
  std::string error;
  ASSERT_TRUE(writeReplay(path, sample(), &error)) << error;
  std::optional<RunRecord> back = readReplay(path, &error);
  ASSERT_TRUE(back) << error;
  expectSame(*back, sample());
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  // An empty run (left at once) and a run never finished keep their shape too.
  RunRecord empty;
  std::optional<RunRecord> none = parseReplay(encodeReplay(empty), &error);
  ASSERT_TRUE(none) << error;
  expectSame(*none, empty);
}

TEST(ReplayFile, EveryCutShortFileIsRefusedAsTruncated) {
  const std::string bytes = encodeReplay(sample());
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::string error;
    ASSERT_FALSE(parseReplay(bytes.substr(0, n), &error)) << "cut at " << n;
    // The first 8 bytes are the magic, so a shorter piece cannot be told from a foreign file and
    // gets the other message.
    EXPECT_NE(error.find(n < 8 ? "not a replay file" : "truncated"), std::string::npos)
        << "cut at " << n << ": " << error;
  }
  std::string error;
  // With only the tail gone, the message must still give the full count of 40 steps, so that count
  // has to be readable ahead of the cut.
  parseReplay(bytes.substr(0, bytes.size() - 60), &error);
  EXPECT_NE(error.find("of 40 steps"), std::string::npos) << error;
}

TEST(ReplayFile, AnyChangedByteIsRefused) {
  const std::string bytes = encodeReplay(sample());
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::string bad = bytes;
    // XOR with a nonzero mask changes the byte whatever its value, so no round of the loop tests
    // an unchanged file.
    bad[i] = static_cast<char>(bad[i] ^ 0x5a);
    std::string error;
    EXPECT_FALSE(parseReplay(bad, &error)) << "byte " << i << " changed";
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  // Bytes after the end count as damage and are not skipped.
  EXPECT_FALSE(parseReplay(bytes + "x", &error));
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

TEST(ReplayFile, RefusesOtherFormatsAndUnreadablePaths) {
  std::string bytes = encodeReplay(sample());
  // This is a changed byte as well, so the format has to be reported ahead of any general damage
  // message.
  bytes[8] = 2;  // the format number follows the magic
  std::string error;
  EXPECT_FALSE(parseReplay(bytes, &error));
  EXPECT_NE(error.find("format 2"), std::string::npos) << error;

  TempDir dir;
  EXPECT_FALSE(readReplay((dir.path() / "missing.replay").string(), &error));
  EXPECT_NE(error.find("no such file"), std::string::npos) << error;
  EXPECT_FALSE(readReplay(dir.path().string(), &error)) << "a directory is not a replay";
  EXPECT_FALSE(writeReplay((dir.path() / "no/such/dir/run.replay").string(), sample(), &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;

  // A link planted at the temporary name is not written through.
  const auto victim = dir.path() / "victim", target = dir.path() / "run.replay";
  writeFile(victim, "keep");
  // This is the temporary name writeReplay uses beside its target. Opening it in the ordinary way
  // would follow the link and overwrite the other file, so the write has to fail instead.
  std::filesystem::create_symlink(victim, target.string() + ".tmp");
  EXPECT_FALSE(writeReplay(target.string(), sample(), &error));
  EXPECT_EQ(readFile(victim), "keep");
}

}  // namespace
}  // namespace vorn::testing
