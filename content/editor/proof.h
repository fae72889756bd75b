// What proving a level is: the autopilot drives it headless with every vehicle, and the runs
// say whether (and how fast) it can be finished, where each run that did not finish ended and
// which pickups no run took. The best times become the level's medal times.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace vorn {

enum class RunEnd : uint8_t {
  Finished,
  Stuck,    // did not reach the finish in the time a run may take
  Flipped,  // ended on its side or roof
  Fell,     // into a fall zone, or off the play area
  Failed,   // the run could not be played (no result; see `message`)
};
const char* runEndName(RunEnd e);  // "finished", "stuck", "flipped", "fell", "failed"
std::optional<RunEnd> runEndNamed(const std::string& name);

struct VehicleRun {
  int vehicle = 0;  // 0-based, as the garage counts them
  RunEnd end = RunEnd::Failed;
  int runMs = 0;      // the run timer at the finish
  float routeAt = 0;  // how far along the route the run got, 0 (start) to 1 (finish)
  Vec3 where{};       // the vehicle's world position when the run ended
  std::vector<int> coinsTaken{}, boxesTaken{};  // indexes into the level's coins and boxes
  std::string message{};                        // for Failed: what went wrong
};

struct ProofResult {
  uint64_t levelHash = 0;  // of the files proven (level_codec.h)
  std::vector<VehicleRun> runs;
  std::vector<int> coinsMissed, boxesMissed;  // taken by no run
  int silverMs = 0, goldMs = 0;               // 0, 0 when no vehicle finished

  bool proven() const;  // at least one vehicle finished
};

// Fills the missed pickups and the medal times from the runs, as the game's own levels get
// theirs: silver a little over the free vehicle's time (3 %, to the half second above), gold the
// fastest vehicle's (to the half second above) and at least half a second under silver's base.
// With the free vehicle not finishing, the slowest finisher stands in for it.
void completeProof(ProofResult& proof, int coinCount, int boxCount);

std::string proofToJson(const ProofResult& proof);
// One run as one line of JSON (as a proving run of the game prints it), and back.
std::string vehicleRunToJson(const VehicleRun& run);
std::optional<VehicleRun> vehicleRunFromJson(const std::string& text);
std::optional<ProofResult> proofFromJson(const std::string& text, std::string* error);

}  // namespace vorn
