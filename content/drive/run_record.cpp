/*
 * Rounds vehicle controls to the whole units a run stores, turns them back into floats, and hashes
 * poses so that two runs can be compared step by step.
 */
#include "content/drive/run_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vorn {
namespace {

int16_t toUnits(float v, float lo, float hi) {
  // NaN and infinities become 0, and the clamp keeps the product within int16_t: 0.5 gives 8192, 1
  // gives 16384.
  float c = std::isfinite(v) ? std::min(hi, std::max(lo, v)) : 0.0f;
  return static_cast<int16_t>(std::lround(c * kControlScale));
}

}  // namespace

StepInput quantize(const VehicleControls& c) {
  StepInput s;
  s.throttle = toUnits(c.throttle, 0, 1);
  s.brake = toUnits(c.brake, 0, 1);
  s.steer = toUnits(c.steer, -1, 1);
  return s;
}

VehicleControls controlsOf(const StepInput& s) {
  const float k = 1.0f / kControlScale;  // a power of two: the product is exact
  return {s.throttle * k, s.brake * k, s.steer * k};
}

uint32_t poseHash(Vec3 p, Quat q) {
  const float values[7] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
  uint32_t h = 2166136261u;
  for (float f : values) {
    uint32_t bits = 0;
    // Hashes bits, not values: 0.0 and -0.0 differ.
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      h ^= (bits >> (8 * i)) & 0xffu;
      h *= 16777619u;
    }
  }
  return h;
}

}  // namespace vorn
