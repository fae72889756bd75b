// Particles: short-lived coloured specks (dust, mud, spray, sparkles, confetti) thrown from an
// object and drawn as camera-facing squares, all emitters of one texture in one draw. Purely a
// picture: they never touch physics or game state, move in scaled time (they stop while the game
// is paused) and come from the emitter's own seeded random numbers, so a run repeats exactly.
// Without a window (headless) update() does nothing: nobody would see them.
//
// An emitter throws `rate` particles a second while `emitting` (and, with `minSpeed` > 0, only
// while its object moves faster than that, e.g. dust behind a wheel), `burst` at once on Play()
// and, with `burstOnShow`, each time its object comes into view (a finish banner's confetti).
// Each flies off along the object's `direction` (local axes) within `spread` degrees at
// `speed` +- `speedJitter`, falls with `gravity`, slows by `drag`, and fades from `color` to
// `colorEnd` while its size goes from `size` to `sizeEnd` over `lifetime` seconds. `colors`, when
// given, picks each particle's start colour from the list (confetti).
//
// With `follow` the particles come from that object (at `followOffset` in its axes, along
// `direction` in its axes) instead of the emitter's own, and `rate` applies only while it is
// active in the hierarchy: dust behind a vehicle from an emitter that is not part of the vehicle.
// With `watch`, a burst is thrown when that object's own active flag turns on (`burstWhenShown`)
// or off (`burstWhenHidden`): a sparkle where a coin was picked up, confetti when a panel shows.
// A followed object out of play throws no burst unless it is the watched one.
//
// With `surfaces` (ground names as GroundSurface takes them: "mud", "water", ...), `rate` applies
// only while a wheel of the followed object's Vehicle rolls on one of them (wheel `wheel`, or any
// for -1): mud spray on mud, a splash in water, dust on dirt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/vehicle_feed.h"
#include "engine/base/math.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "engine/scene/live_list.h"

namespace vorn {

class TypeRegistry;

class ParticleEmitter : public Component {
 public:
  struct Particle {
    Vec3 position, velocity;
    Color start;
    float age = 0, lifetime = 1;
  };

  float rate = 0;  // particles per second while emitting
  int burst = 20;
  bool emitting = true;
  bool burstOnShow = false;
  float minSpeed = 0;  // m/s the object must move for `rate` to apply; 0 = always
  float lifetime = 1;
  float speed = 2, speedJitter = 0.5f;
  Vec3 direction{0, 1, 0};
  float spread = 30;  // degrees around direction
  float gravity = 9.81f;
  float drag = 0.5f;
  float size = 0.2f, sizeEnd = 0.4f;
  Color color{1, 1, 1, 1}, colorEnd{1, 1, 1, 0};
  std::vector<Color> colors;
  Texture* texture = nullptr;
  int maxParticles = 400;
  int seed = 1;
  SceneObject* follow = nullptr;
  Vec3 followOffset;
  SceneObject* watch = nullptr;
  bool burstWhenShown = false, burstWhenHidden = false;
  std::vector<std::string> surfaces;
  int wheel = -1;

  void Play();  // throws `burst` particles now
  void awake() override;
  void update() override;

  const std::vector<Particle>& particles() const { return particles_; }
  // Looks at the watched object, then advances the particles by `dt` seconds from the source's
  // current pose (update() does this each frame with the frame's scaled time).
  void step(float dt);

 private:
  void emit(int count);
  SceneObject& source() const { return follow ? *follow : object(); }
  Vec3 origin() const;
  float random();  // 0..1
  bool onListedGround();
  std::vector<Particle> particles_;
  uint32_t state_ = 0;
  float owed_ = 0;  // fractional particles carried to the next frame
  Vec3 lastPosition_;
  bool havePosition_ = false;
  int64_t lastFrame_ = -2;
  int watched_ = -1;  // the watched object's active flag last frame; -1 before the first look
  VehicleFeed feed_;  // kept between frames: reading the wheels allocates nothing
  uint32_t surfaceMask_ = 0;
  size_t maskedNames_ = ~size_t{0};  // surfaces.size() when surfaceMask_ was made
  LiveList<ParticleEmitter>::Member listed_{this};
};

void registerParticleTypes(TypeRegistry& registry);

}  // namespace vorn
