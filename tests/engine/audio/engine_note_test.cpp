// The engine note's arithmetic: rpm through the gears, and the loops' pitch and crossfade.
#include "engine/audio/engine_note.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

TEST(EngineNote, PitchOfEveryLoopRisesWithEngineSpeed) {
  EngineTuning t;
  float lastRpm = 0;
  EngineLayers last{};
  for (float rpm = t.idleRpm; rpm <= t.maxRpm; rpm += 250) {
    EngineLayers l = engineLayers(t, rpm, 0.5f);
    if (lastRpm > 0) {
      for (size_t i = 0; i < 3; ++i) EXPECT_GT(l[i].pitch, last[i].pitch) << rpm;
    }
    last = l;
    lastRpm = rpm;
  }
  // Each loop plays at its own pitch exactly at the rpm it was recorded at.
  EXPECT_FLOAT_EQ(engineLayers(t, t.lowRpm, 0)[1].pitch, 1.0f);
}

TEST(EngineNote, NeighbouringLoopsCrossfadeAtEqualPower) {
  EngineTuning t;
  struct Case {
    float rpm;
    float idle, low, high;
  } cases[] = {
      {400, 1, 0, 0},                 // below idle: idle only
      {800, 1, 0, 0},                 // at idle
      {2500, 0, 1, 0},                // at the low loop's rpm
      {3750, 0, 0.70711f, 0.70711f},  // half way from low to high
      {9000, 0, 0, 1},                // past the high loop: high only
  };
  for (const Case& c : cases) {
    EngineLayers l = engineLayers(t, c.rpm, 1);  // full load: gain is the crossfade weight
    EXPECT_NEAR(l[0].gain, c.idle, 1e-4) << c.rpm;
    EXPECT_NEAR(l[1].gain, c.low, 1e-4) << c.rpm;
    EXPECT_NEAR(l[2].gain, c.high, 1e-4) << c.rpm;
  }
  for (float rpm = 800; rpm < 5000; rpm += 137) {
    EngineLayers l = engineLayers(t, rpm, 1);
    EXPECT_NEAR(l[0].gain * l[0].gain + l[1].gain * l[1].gain + l[2].gain * l[2].gain, 1, 1e-4);
  }
}

TEST(EngineNote, LoadMakesTheNoteLouder) {
  EngineTuning t;
  EXPECT_LT(engineLayers(t, 3000, 0)[1].gain, engineLayers(t, 3000, 1)[1].gain);
  EXPECT_GT(engineLayers(t, 3000, 0)[1].gain, 0) << "a coasting engine is still heard";
}

TEST(EngineNote, RpmClimbsThroughEachGearAndStaysInRange) {
  EngineTuning t;
  t.gears = 4;
  // Standing: idle without throttle, revving with it.
  EXPECT_FLOAT_EQ(engineRpm(t, 0, 0), t.idleRpm);
  EXPECT_GT(engineRpm(t, 0, 1), t.idleRpm + 1000);
  // Within a gear rpm rises with speed; at the change to the next gear it drops.
  float gearSpan = t.topSpeed / 4;
  EXPECT_LT(engineRpm(t, gearSpan * 1.2f, 1), engineRpm(t, gearSpan * 1.8f, 1));
  EXPECT_GT(engineRpm(t, gearSpan * 0.98f, 1), engineRpm(t, gearSpan * 1.02f, 1));
  for (float v = -30; v <= 60; v += 0.5f) {
    float rpm = engineRpm(t, v, 0.7f);
    EXPECT_GE(rpm, t.idleRpm);
    EXPECT_LE(rpm, t.maxRpm);
  }
  EXPECT_FLOAT_EQ(engineRpm(t, -10, 1), engineRpm(t, 10, 1)) << "reversing revs the same";
}

}  // namespace
}  // namespace vorn
