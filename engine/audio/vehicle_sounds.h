// What the driven vehicle's tyres and body sound like: a rolling loop for the ground under the
// wheels (dirt, gravel, mud squelch, water splash), a skid loop while tyres slide, spin or lock
// under hard braking, a thump when a wheel takes a sharp bump, a landing after airtime and a
// collision by how hard the body struck. It follows the first of `vehicles` that is active (the
// one being driven) through its VehicleFeedSource, so it needs no physics of its own.
//
// Events are read once per physics step, so none is missed and none is heard while time stands
// still; the loops are set every frame and fall silent while time stands still. Loops and
// one-shots are spatial at the vehicle. The one-shot sources are moved to where the vehicle is,
// their volume set by strength, then played.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/vehicle_feed.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"

namespace vorn {

class SceneObject;
class SoundSource;

class VehicleSounds : public Component {
 public:
  std::vector<SceneObject*> vehicles;
  // Rolling loops; grass rolls as dirt and rock as gravel. A missing clip stays silent.
  SoundClip *dirt = nullptr, *gravel = nullptr, *mud = nullptr, *water = nullptr;
  SoundClip* skid = nullptr;
  SoundSource* landing = nullptr;
  SoundSource* thump = nullptr;
  SoundSource *collisionLight = nullptr, *collisionMedium = nullptr, *collisionHeavy = nullptr;
  float rollVolume = 0.6f;
  float skidVolume = 0.7f;

  // The rolling loops, one per sound (not per surface: see rollLayer).
  static constexpr int kRollLayers = 4;
  static constexpr int kSkidLayer = kRollLayers;
  // Which rolling loop a surface plays: 0 dirt, 1 gravel, 2 mud, 3 water.
  static int rollLayer(Surface s);
  // Below this speed (m/s) a contact is no collision worth hearing; up to kHeavyImpact it grows.
  static constexpr float kMinImpact = 1.2f, kMediumImpact = 4.5f, kHeavyImpact = 9;
  // Airtime (s) after which getting a wheel down again is a landing, and the falling speed
  // (m/s) below which it is too soft to hear.
  static constexpr float kMinAirtime = 0.25f, kMinLanding = 1.5f;
  // How fast (m/s) the ground must push a wheel up for a thump; a wheel resting on flat ground
  // jitters up to about 2 from step to step.
  static constexpr float kThumpSpeed = 3.5f;

  void fixedUpdate() override;
  void update() override;
  void onDestroy() override;

  // What was last sent to the mixer: each rolling loop's gain and the skid's, 0..1 before the
  // group and listener volumes.
  float rollGain(int layer) const;
  float skidGain() const { return skidGain_; }

 private:
  SceneObject* followed() const;
  void reset();
  void playAt(SoundSource* s, float volume);
  void send(bool audible);

  SceneObject* last_ = nullptr;  // the vehicle the state below is of
  VehicleFeed feed_;
  VehicleFeed scratch_;  // the step's feed as read, before it becomes feed_
  bool hasFeed_ = false;
  int64_t lastStep_ = -1;
  float fallSpeed_ = 0;  // m/s downward, the step before
  float airtime_ = 0;
  std::vector<bool> wasOnGround_;
  std::vector<float> thumpQuiet_;  // s left before each wheel may thump again
  float thumpsQuiet_ = 0;          // s left before any wheel may
  float collisionQuiet_ = 0, lastCollision_ = 0;
  std::array<float, kRollLayers> roll_{};
  float rollPitch_ = 1, skidGain_ = 0;
};

}  // namespace vorn
