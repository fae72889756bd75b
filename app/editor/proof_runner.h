// Proves a level in the background: one child process of the game per vehicle, each driving the
// level's files headless on the autopilot in a scratch data folder of its own, so that the window
// keeps drawing and the player's saves are never touched. poll() is called once a frame (or in a
// loop by a script's `editor check`); it never blocks.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/editor/proof.h"

namespace vorn {

struct ProofRequest {
  std::filesystem::path game;       // the game's binary (the running one: /proc/self/exe)
  std::filesystem::path levelFile;  // the level file, its pictures beside it
  std::filesystem::path assetDir;   // the game's assets
  std::filesystem::path scratch;    // the runs' folder (made; removed when done or cancelled)
  uint64_t levelHash = 0;           // of the files proven
  int coinCount = 0, boxCount = 0;  // the level's pickups
  int vehicles = 0;                 // how many vehicles (all of the game table's when 0)
  int parallel = 4;                 // runs at once
};

struct ProofProgress {
  int runsDone = 0, runsTotal = 0;
  bool done = false;
};

class ProofRunner {
 public:
  ProofRunner() = default;
  ~ProofRunner();  // stops and reaps every child still running
  ProofRunner(const ProofRunner&) = delete;
  ProofRunner& operator=(const ProofRunner&) = delete;

  // Starts the runs; false, with `error` one line, when none could start. A proof under way is
  // cancelled first.
  bool start(const ProofRequest& request, std::string* error);
  ProofProgress poll();
  bool running() const;
  void cancel();
  // The finished proof (missed pickups and medal times filled in); nothing before it is done.
  const std::optional<ProofResult>& result() const { return result_; }

 private:
  struct Child {
    int vehicle = 0;
    int pid = -1;
    int out = -1;  // the read end of the child's stdout and stderr
    std::string text;
    std::filesystem::path dataDir;
    bool eof = false;
  };
  void launch(int vehicle);
  void finish(Child& c, int status);

  ProofRequest request_;
  std::vector<std::unique_ptr<Child>> children_;
  std::vector<VehicleRun> runs_;
  int next_ = 0, total_ = 0;
  std::optional<ProofResult> result_;
};

}  // namespace vorn
