// What a driven vehicle tells the sounds that follow it, once per physics step: its wheels'
// contact, grip and suspension, the ground each wheel rolls on, and how hard its body struck
// something. The physics' Vehicle fills it; the audio side reads it without knowing the physics.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace vorn {

// The ground under a wheel. Dirt is what ground that names nothing is.
enum class Surface : uint8_t { Dirt, Gravel, Mud, Water, Grass, Rock };
inline constexpr int kSurfaceCount = 6;

// "dirt", "gravel", "mud", "water", "grass", "rock"; nothing for any other name.
bool surfaceFromName(std::string_view name, Surface& out);
const char* surfaceName(Surface s);

struct WheelFeed {
  bool onGround = false;
  Surface surface = Surface::Dirt;
  float slide = 0;        // 0 the tyre grips .. 1 it slides entirely (spin, lock or side slip)
  float sideSlip = 0;     // m/s the ground moves across the tyre, sideways
  float compression = 0;  // m/s the chassis comes down on the wheel (negative: lifting off it)
  float bump = 0;         // m/s the ground pushed the wheel up beyond that (a kerb, a rock)
  bool braking = false;   // a brake holds the wheel
};

struct VehicleFeed {
  int64_t step = 0;  // the physics step the feed is of (steps taken by the world so far)
  Vec3 velocity;     // of the chassis, m/s
  // m/s, the strongest solid contact the chassis began in that step, along the contact's
  // normal; 0 when it began none.
  float impact = 0;
  std::vector<WheelFeed> wheels;
};

class VehicleFeedSource {
 public:
  virtual ~VehicleFeedSource() = default;
  // The last step's feed; false while the vehicle is not simulated (hidden, not yet built).
  virtual bool vehicleFeed(VehicleFeed& out) const = 0;
};

}  // namespace vorn
