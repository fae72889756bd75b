// The engine note's arithmetic: engine speed from road speed through a simple gearbox, and from
// engine speed and load the pitch and loudness of the three recorded loops (idle, low, high).
#pragma once

#include <array>

namespace vorn {

struct EngineTuning {
  float idleRpm = 800, lowRpm = 2500, highRpm = 5000;  // the rpm each loop was recorded at
  float maxRpm = 6000;
  float topSpeed = 22;  // m/s reached at maxRpm in the top gear
  int gears = 4;
};

struct EngineLayer {
  float pitch = 1;  // playback rate of the loop
  float gain = 0;   // 0..1
};
using EngineLayers = std::array<EngineLayer, 3>;  // idle, low, high

// Engine speed for a road speed (m/s, either direction) and throttle (0..1): it climbs through
// each gear and drops at the change; standing or crawling, the throttle revs it freely.
float engineRpm(const EngineTuning& t, float speed, float throttle);

// Neighbouring loops crossfade (equal power) between the rpm they were recorded at, each pitched
// by rpm / its recording rpm; load (0..1) makes the whole note louder.
EngineLayers engineLayers(const EngineTuning& t, float rpm, float load);

}  // namespace vorn
