// The driven vehicle's effect sounds from real Bullet runs: a landing after a drop, collisions by
// how hard the body struck, the rolling loop of the ground under the wheels, and skids.
#include "engine/audio/vehicle_sounds.h"

#include <gtest/gtest.h>

#include "engine/audio/sound_source.h"
#include "engine/physics/ground_surface.h"
#include "physics_harness.h"

namespace vorn::test {
namespace {

// The test truck of physics_flat.json with a VehicleSounds following it; its one-shots are
// children of the effects object, and every clip is the same (nothing is heard headless).
struct Rig {
  PhysicsHarness h{"physics_flat.json"};
  // Built from h, so it must stay declared after it: members are initialised in declaration order.
  Truck truck = Truck::in(h);
  // The effects and all five sources keep this member's address, so a copied Rig would still play
  // the original's clip.
  SoundClip clip{"Clip", "", 440, 0.3f};
  VehicleSounds* fx = nullptr;
  SoundSource *landing = nullptr, *thump = nullptr, *light = nullptr, *medium = nullptr,
              *heavy = nullptr;

  Rig() {
    SceneObject& o = h.add("Fx");
    fx = o.add<VehicleSounds>();
    fx->vehicles = {truck.object};
    fx->dirt = fx->gravel = fx->mud = fx->water = fx->skid = &clip;
    auto source = [&](const char* name) {
      SoundSource* s = h.addChild(o, name).add<SoundSource>();
      s->clip = &clip;
      return s;
    };
    fx->landing = landing = source("Landing");
    fx->thump = thump = source("Thump");
    fx->collisionLight = light = source("Light");
    fx->collisionMedium = medium = source("Medium");
    fx->collisionHeavy = heavy = source("Heavy");
    PhysicsHarness::wake(o);
    h.run(1);  // settled on its wheels
  }
};

TEST(VehicleSoundsTest, ALandingAfterADropIsHeardAndAHigherDropLouder) {
  struct Case {
    float drop;  // metres above its resting height
    int landings;
  };
  // Carried from case to case, so the 5 m drop has to be louder than the 1.5 m one, which itself
  // only has to beat 0.
  float lastVolume = 0;
  for (Case c : {Case{0, 0}, Case{1.5f, 1}, Case{5, 1}}) {
    Rig r;
    // Counted from here because settling in the Rig constructor may already have played sounds.
    int before = r.landing->playCount();
    r.truck.vehicle->teleport({0, 1.0f + c.drop, 0}, Quat{});
    int thumpsBefore = r.thump->playCount();
    // A 5 m fall takes about 1 s (sqrt(2 * 5 / 9.81)), so 2.5 s covers the landing and any bounce
    // that would wrongly count as a second one.
    r.h.run(2.5);
    EXPECT_EQ(r.landing->playCount() - before, c.landings) << "drop " << c.drop;
    if (c.landings == 0) continue;
    EXPECT_GT(r.landing->volume, lastVolume) << "drop " << c.drop;
    EXPECT_EQ(r.thump->playCount(), thumpsBefore)
        << "the wheels coming down are the landing, not thumps";
    lastVolume = r.landing->volume;
  }
}

TEST(VehicleSoundsTest, AKerbTakenAtSpeedThumpsWithoutALanding) {
  Rig r;
  int thumps = r.thump->playCount(), landings = r.landing->playCount();
  // The kerb's near face is at z = 14 - 0.3 = 13.7 and its top about 0.25 m above the ground.
  r.h.box("Kerb", {0, 0.12f, 14}, {10, 0.25f, 0.6f}, 0).getComponent<RigidBody>()->kind = "static";
  r.h.setControls(1, 0, 0);
  int onTheFlat = 0;  // thumps before the front wheels reach the kerb
  r.h.run(3.5, [&] {
    // Overwritten every frame until the truck's origin reaches z = 11, so it keeps the last count
    // taken while the front axle, 1.45 m ahead, was still short of the kerb.
    if (r.truck.object->position().z < 11) onTheFlat = r.thump->playCount() - thumps;
  });
  ASSERT_GT(r.truck.object->position().z, 20) << "drove over it";
  EXPECT_EQ(onTheFlat, 0);
  // At least one rather than exactly one, since the front and rear axles cross the kerb
  // separately.
  EXPECT_GE(r.thump->playCount() - thumps, 1);
  EXPECT_EQ(r.landing->playCount(), landings);
}

TEST(VehicleSoundsTest, ACollisionIsHeardByHowHardTheBodyStruck) {
  struct Case {
    float speed;  // m/s toward the wall
    const char* heard;
  };
  float lastVolume = 0;
  for (Case c : {Case{2.5f, "Light"}, Case{6, "Medium"}, Case{14, "Heavy"}}) {
    Rig r;
    // A wall 3 m ahead of the truck's nose.
    r.h.box("Wall", {0, 1.5f, 5.7f}, {10, 3, 1}, 0).getComponent<RigidBody>()->kind = "static";
    r.h.steps(1);
    r.truck.body->setVelocity({0, 0, c.speed});
    float strongest = 0;
    VehicleFeed f;
    r.h.run(1.5, [&] {
      // The impact belongs to a moment, so the peak over the run is kept; frames without a feed
      // are skipped.
      if (r.truck.vehicle->vehicleFeed(f)) strongest = std::max(strongest, f.impact);
    });
    // The feed's impact is the closing speed the contact took away.
    EXPECT_GT(strongest, 0.5f * c.speed) << c.speed;
    // With the lower bound this allows 3 to 9 m/s for the 6 m/s case, enough to catch a wrong unit
    // or a summed impact.
    EXPECT_LT(strongest, 1.5f * c.speed) << c.speed;
    SoundSource* played = nullptr;
    for (SoundSource* s : {r.light, r.medium, r.heavy})
      if (s->playCount() > 0) {
        // Each case has a fresh Rig, so any nonzero count comes from this run, and a second source
        // with one means the blow was sounded twice.
        EXPECT_EQ(played, nullptr) << "one blow, one sound";
        played = s;
      }
    ASSERT_NE(played, nullptr) << c.speed;
    EXPECT_EQ(played->object().name(), c.heard);
    EXPECT_EQ(played->playCount(), 1);
    // Volume must rise across the bands too: Medium at 6 m/s is louder than Light at 2.5 m/s.
    EXPECT_GT(played->volume, lastVolume);
    lastVolume = played->volume;
    EXPECT_NEAR(distance(played->object().position(), r.truck.object->position()), 0, 3)
        << "heard where the vehicle is";
  }
}

TEST(VehicleSoundsTest, TheRollingLoopIsTheGroundsAndStopsWhenTimeStandsStill) {
  struct Case {
    const char* surface;  // nullptr: ground that names none
    Surface fed;
    int layer;
  };
  // Six surfaces share four layers: rock rolls on gravel's layer 1, while grass and unnamed ground
  // use dirt's layer 0.
  for (Case c : {Case{nullptr, Surface::Dirt, 0}, Case{"gravel", Surface::Gravel, 1},
                 Case{"rock", Surface::Rock, 1}, Case{"mud", Surface::Mud, 2},
                 Case{"water", Surface::Water, 3}, Case{"grass", Surface::Grass, 0}}) {
    Rig r;
    const char* name = c.surface ? c.surface : "(none)";
    if (c.surface) r.h.find("Ground").add<GroundSurface>()->surface = c.surface;
    r.h.setControls(1, 0, 0);
    r.h.run(2);
    VehicleFeed f;
    ASSERT_TRUE(r.truck.vehicle->vehicleFeed(f));
    ASSERT_EQ(f.wheels.size(), 4u);
    for (const WheelFeed& w : f.wheels) EXPECT_EQ(w.surface, c.fed) << name;
    // Checking every layer, not just the expected one, catches a loop left sounding under another.
    for (int layer = 0; layer < VehicleSounds::kRollLayers; ++layer)
      if (layer == c.layer)
        EXPECT_GT(r.fx->rollGain(layer), 0.2f) << name;
      else
        EXPECT_LT(r.fx->rollGain(layer), 0.01f) << name << " layer " << layer;
    r.h.rt.clock().setTimeScale(0);
    r.h.run(0.1);
    // Compared with exactly 0: the loop has to be cut while time is stopped, not merely faded low.
    EXPECT_EQ(r.fx->rollGain(c.layer), 0) << name;
  }
}

TEST(VehicleSoundsTest, HardBrakingFromSpeedSkidsAndSteadyDrivingDoesNot) {
  Rig r;
  r.h.setControls(1, 0, 0);
  r.h.run(4);
  ASSERT_GT(r.truck.vehicle->speed(), 12);
  // The baseline under full throttle, without which the braking check could pass on a skid that
  // was already sounding.
  EXPECT_LT(r.fx->skidGain(), 0.05f);
  float loudest = 0;
  r.h.setControls(0, 1, 0);
  // Even at 1.5 g, 0.6 s takes off only about 8.8 m/s, so a truck that was above 12 m/s is still
  // moving throughout.
  r.h.run(0.6, [&] { loudest = std::max(loudest, r.fx->skidGain()); });
  EXPECT_GT(loudest, 0.2f);
}

TEST(VehicleSoundsTest, AnUnknownSurfaceNameIsOneWarningAndRollsAsDirt) {
  Rig r;
  r.h.find("Ground").add<GroundSurface>()->surface = "Gravel";  // names are lower case
  int warnings = 0;
  int sink = Log::addSink([&](LogLevel level, std::string_view line) {
    // Level and text are both matched, so unrelated warnings do not disturb the count.
    if (level == LogLevel::Warning && line.find("unknown surface \"Gravel\"") != line.npos)
      ++warnings;
  });
  r.h.setControls(1, 0, 0);
  r.h.run(1.5);
  // The sink captures a local by reference, so it has to be removed before the test returns.
  Log::removeSink(sink);
  VehicleFeed f;
  ASSERT_TRUE(r.truck.vehicle->vehicleFeed(f));
  EXPECT_EQ(f.wheels[0].surface, Surface::Dirt);
  // Four wheels roll on this ground for 1.5 s, yet the name may be reported only once.
  EXPECT_EQ(warnings, 1);
  EXPECT_GT(r.fx->rollGain(0), 0.1f);
}

}  // namespace
}  // namespace vorn::test
