#include "engine/audio/engine_note.h"

#include <algorithm>
#include <cmath>

namespace vorn {

float engineRpm(const EngineTuning& t, float speed, float throttle) {
  int gears = std::max(1, t.gears);
  float idle = t.idleRpm, top = std::max(t.maxRpm, idle + 1);
  float share = std::clamp(std::fabs(speed) / std::max(t.topSpeed, 0.1f), 0.0f, 1.0f);
  throttle = std::clamp(throttle, 0.0f, 1.0f);
  // Revving in place: a free engine goes up to two thirds of its range under full throttle.
  float free = idle + (top - idle) * 0.65f * throttle;
  if (share < 0.04f) return free;
  float g = share * static_cast<float>(gears);
  int gear = std::min(gears - 1, static_cast<int>(g));
  float within = std::clamp(g - static_cast<float>(gear), 0.0f, 1.0f);
  // Each gear pulls from 45 % of the range to the top; the first starts from the free rpm.
  float from = gear == 0 ? std::max(free, idle) : idle + (top - idle) * 0.45f;
  float rpm = from + (top - from) * within;
  return std::clamp(rpm, idle, top);
}

EngineLayers engineLayers(const EngineTuning& t, float rpm, float load) {
  const std::array<float, 3> ref{t.idleRpm, t.lowRpm, t.highRpm};
  EngineLayers out;
  for (size_t i = 0; i < 3; ++i) out[i].pitch = rpm / std::max(ref[i], 1.0f);
  std::array<float, 3> w{0, 0, 0};
  if (rpm <= ref[0]) {
    w[0] = 1;
  } else if (rpm >= ref[2]) {
    w[2] = 1;
  } else {
    size_t i = rpm < ref[1] ? 0 : 1;
    float k = (rpm - ref[i]) / std::max(ref[i + 1] - ref[i], 1.0f);
    w[i] = std::cos(k * 1.5707963f);
    w[i + 1] = std::sin(k * 1.5707963f);
  }
  float loud = 0.55f + 0.45f * std::clamp(load, 0.0f, 1.0f);
  for (size_t i = 0; i < 3; ++i) out[i].gain = w[i] * loud;
  return out;
}

}  // namespace vorn
