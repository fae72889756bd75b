// The proof's runs as child processes: every vehicle's run is collected whatever the child did,
// a run that printed no result is a failed run saying what it printed last, and a game that
// cannot be run is refused at the start.
#include "app/editor/proof_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/temp_dir.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;

ProofResult prove(ProofRequest r) {
  ProofRunner runner;
  std::string error;
  EXPECT_TRUE(runner.start(r, &error)) << error;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!runner.poll().done && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(runner.result());
  return runner.result().value_or(ProofResult{});
}

TEST(ProofRunnerTest, ARunThatPrintsNoResultIsAFailedRunWithItsLastLine) {
  TempDir dir;
  ProofRequest r;
  r.game = VORN_BINARY;
  r.levelFile = dir.path() / "missing.json";  // the game refuses it in one line
  r.assetDir = fs::path(VORN_SOURCE_DIR) / "assets";
  r.scratch = dir.path() / "runs";
  r.coinCount = 2;
  r.vehicles = 3;
  r.parallel = 2;  // the third waits for a free place
  ProofResult p = prove(r);
  ASSERT_EQ(p.runs.size(), 3u);
  for (int v = 0; v < 3; ++v) {
    EXPECT_EQ(p.runs[size_t(v)].vehicle, v);
    EXPECT_EQ(p.runs[size_t(v)].end, RunEnd::Failed);
    EXPECT_NE(p.runs[size_t(v)].message.find("missing.json does not exist"), std::string::npos)
        << p.runs[size_t(v)].message;
  }
  EXPECT_FALSE(p.proven());
  EXPECT_EQ(p.coinsMissed, (std::vector<int>{0, 1}));
  EXPECT_FALSE(fs::exists(r.scratch));  // the runs' data folders are gone
}

TEST(ProofRunnerTest, AGameThatCannotBeRunIsRefusedAtTheStart) {
  TempDir dir;
  ProofRunner runner;
  ProofRequest r;
  r.game = dir.path() / "no-such-game";
  r.scratch = dir.path() / "runs";
  std::string error;
  EXPECT_FALSE(runner.start(r, &error));
  EXPECT_NE(error.find("cannot be run"), std::string::npos) << error;
  EXPECT_FALSE(runner.running());
}

}  // namespace
}  // namespace vorn::testing
