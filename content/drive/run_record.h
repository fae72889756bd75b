// One level run as inputs: the controls of every fixed step and the touch-look of the frame the
// step opened, with what the run started from (build, seed, level, vehicle, the save) and, to check
// a replay against, a hash of the vehicle's pose after every step and the step of the finish.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/input.h"
#include "engine/store/pref_value.h"

namespace vorn {

// Controls are kept as whole numbers of 1/kControlScale, and the game is driven by exactly the
// value kept, so that a replay feeds the physics the same bits the run had.
inline constexpr int kControlScale = 16384;

struct StepInput {
  int16_t throttle = 0, brake = 0, steer = 0;
  Vec2 look;           // touch-look drag of touch 0 in the frame this step opened, pixels
  bool reset = false;  // Reset pressed before this step (the vehicle put back on the route)
  friend bool operator==(const StepInput&, const StepInput&) = default;
};

// The vehicle's pose after a step, as a ghost of the run is drawn (rotation kept to 1/32767).
struct PoseSample {
  Vec3 position;
  Quat rotation;
};

StepInput quantize(const VehicleControls& c);
VehicleControls controlsOf(const StepInput& s);

struct RunRecord {
  std::string version;  // the game's version
  std::string build;    // the identity of the binary that played it
  uint32_t seed = 0;    // the simulated ad network's
  int level = 0;        // 0-based, as Levels_Vorn_Kx.LevelNo
  int vehicle = 0;      // 0-based, as Garage_Vorn_Kx._index
  std::vector<std::pair<std::string, PrefValue>> prefs;  // the save as the run began
  std::vector<StepInput> steps;
  std::vector<uint32_t> poses;    // poseHash after each step, one per step
  std::vector<PoseSample> track;  // the pose after each step, one per step (or none)
  int32_t finishStep = -1;        // steps taken when the finish was reached; -1 never
};

// FNV-1a over the bits of a position and an orientation.
uint32_t poseHash(Vec3 position, Quat rotation);

}  // namespace vorn
