/*
 * Simulates particle emitters on the CPU and registers their type. Each drawn frame update() may
 * throw a burst and then calls step(), which checks the watched object, ages and moves the live
 * particles, drops the expired ones and finally emits the steady stream. Bursts and stream both go
 * through emit(), which appends to particles_ up to maxParticles and takes its variation from
 * random(). The renderer only reads that list.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/vehicle.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace vorn {

float ParticleEmitter::random() {
  // Seeded on first use, so changing seed later has no effect. The + 1 gives seed 0 a state of 1;
  // xorshift can never leave zero.
  if (state_ == 0) state_ = static_cast<uint32_t>(seed) * 2654435761u + 1u;
  // xorshift32: small, fast and the same on every machine.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(state_ >> 8) / 16777216.0f;
}

Vec3 ParticleEmitter::origin() const {
  SceneObject& o = source();
  return follow ? o.position() + o.rotation() * followOffset : o.position();
}

// Particles beyond maxParticles are dropped, not owed to a later frame.
void ParticleEmitter::emit(int count) {
  SceneObject& o = source();
  Vec3 origin = this->origin();
  Quat rot = o.rotation();
  Vec3 axis = normalize(rot * (length(direction) > 0 ? direction : Vec3{0, 1, 0}));
  // Two directions across the axis, to tilt each particle off it within the spread.
  Vec3 side = std::fabs(axis.y) < 0.9f ? normalize(cross(axis, Vec3{0, 1, 0}))
                                       : normalize(cross(axis, Vec3{1, 0, 0}));
  Vec3 other = cross(axis, side);
  float maxTilt = std::clamp(spread, 0.0f, 180.0f) * kDegToRad;
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // The square root spreads particles over the cone instead of crowding its axis: with spread
    // 30, a draw of 0.25 tilts by 15 degrees, so only a quarter fall within half the tilt.
    float tilt = maxTilt * std::sqrt(random());
    float turn = 2 * 3.14159265f * random();
    Vec3 dir =
        axis * std::cos(tilt) + (side * std::cos(turn) + other * std::sin(turn)) * std::sin(tilt);
    Particle p;
    p.position = origin;
    p.velocity = dir * std::max(0.0f, speed + speedJitter * (2 * random() - 1));
    // An empty list draws no random number, so filling colors shifts the sequence for everything
    // after it.
    p.start =
        colors.empty()
            ? color
            : colors[std::min(colors.size() - 1,
                              static_cast<size_t>(random() * static_cast<float>(colors.size())))];
    // Between 0.75 and 1.25 times lifetime; the floor keeps the age / lifetime division in drawing
    // valid.
    p.lifetime = std::max(0.05f, lifetime * (0.75f + 0.5f * random()));
    particles_.push_back(p);
  }
}

void ParticleEmitter::awake() {
  // Room for a burst and a steady stream's worth (the longest lifetime is 1.25 x lifetime), so
  // that throwing particles in play allocates nothing.
  float stream = std::max(0.0f, rate) * std::max(0.0f, lifetime) * 1.25f;
  // The extra 1 covers the carried fraction: burst 20, rate 100 and lifetime 1 give 20 + 125 + 1 =
  // 146.
  float most = static_cast<float>(std::max(0, burst)) + stream + 1;
  particles_.reserve(
      static_cast<size_t>(std::clamp(most, 0.0f, static_cast<float>(std::max(0, maxParticles)))));
}

bool ParticleEmitter::onListedGround() {
  // The name count is the cache key; its initial value of all ones forces the first build.
  if (maskedNames_ != surfaces.size()) {
    maskedNames_ = surfaces.size();
    surfaceMask_ = 0;
    for (const std::string& name : surfaces) {
      Surface s = Surface::Dirt;
      // An unknown name sets no bit, so a list of only unknown names matches no ground.
      if (surfaceFromName(name, s)) surfaceMask_ |= 1u << static_cast<unsigned>(s);
    }
  }
  const Vehicle* v = source().getComponent<Vehicle>();
  if (!v || !v->vehicleFeed(feed_)) return false;
  for (size_t i = 0; i < feed_.wheels.size(); ++i) {
    if (wheel >= 0 && static_cast<size_t>(wheel) != i) continue;
    const WheelFeed& w = feed_.wheels[i];
    if (w.onGround && (surfaceMask_ & (1u << static_cast<unsigned>(w.surface)))) return true;
  }
  return false;
}

void ParticleEmitter::Play() {
  emit(burst);
}

void ParticleEmitter::step(float dt) {
  if (dt < 0) dt = 0;
  if (watch) {
    int now = watch->activeSelf() ? 1 : 0;
    // A followed object out of play throws nothing, unless it is the one watched (a coin that
    // has just been picked up).
    bool from = !follow || follow == watch || follow->activeInHierarchy();
    // The first look (watched_ is -1) only records the flag, so an object that starts active
    // throws no burst.
    if (watched_ >= 0 && now != watched_ && from &&
        ((now && burstWhenShown) || (!now && burstWhenHidden)))
      Play();
    watched_ = now;
  }

  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    // The floor at 0 stops a long step from reversing the motion: drag 0.5 passes zero at dt above
    // 2.
    p.velocity = p.velocity * std::max(0.0f, 1 - drag * dt);
    p.position = p.position + p.velocity * dt;
  }
  // Expired particles go before the stream is emitted, which frees room under maxParticles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  Vec3 here = origin();
  bool fastEnough = true;
  if (minSpeed > 0) {
    // The first step and a zero dt count as no movement, so a minSpeed above 0 blocks the stream
    // then.
    float moved = havePosition_ && dt > 0 ? length(here - lastPosition_) / dt : 0;
    fastEnough = moved > minSpeed;
  }
  lastPosition_ = here;
  havePosition_ = true;
  bool sourceLive = !follow || follow->activeInHierarchy();
  // The wheel lookup comes last, so it is skipped when the stream is off anyway.
  bool ground = surfaces.empty() || (emitting && rate > 0 && sourceLive && onListedGround());
  if (emitting && rate > 0 && fastEnough && sourceLive && ground) {
    // At rate 100 and dt 0.016, 1.6 are owed: one is emitted and 0.6 carried, so the next step
    // owes 2.2 and emits two.
    owed_ += rate * dt;
    int n = static_cast<int>(owed_);
    owed_ -= static_cast<float>(n);
    emit(n);
  } else {
    owed_ = 0;
  }
}

void ParticleEmitter::update() {
  Runtime* rt = Runtime::current();
  if (!rt || !rt->draws()) return;  // nobody sees them headless
  // An update after a frame without one: the object has just come (back) into view.
  int64_t frame = rt->clock().frameCount();
  // lastFrame_ starts at -2, so even frame 0 counts as coming into view.
  if (burstOnShow && frame != lastFrame_ + 1) Play();
  lastFrame_ = frame;
  step(static_cast<float>(rt->clock().deltaTime()));
}

void registerParticleTypes(TypeRegistry& r) {
  r.add<ParticleEmitter>("ParticleEmitter")
      .field("rate", &ParticleEmitter::rate)
      .field("burst", &ParticleEmitter::burst)
      .field("emitting", &ParticleEmitter::emitting)
      .field("burstOnShow", &ParticleEmitter::burstOnShow)
      .field("minSpeed", &ParticleEmitter::minSpeed)
      .field("lifetime", &ParticleEmitter::lifetime)
      .field("speed", &ParticleEmitter::speed)
      .field("speedJitter", &ParticleEmitter::speedJitter)
      .field("direction", &ParticleEmitter::direction)
      .field("spread", &ParticleEmitter::spread)
      .field("gravity", &ParticleEmitter::gravity)
      .field("drag", &ParticleEmitter::drag)
      .field("size", &ParticleEmitter::size)
      .field("sizeEnd", &ParticleEmitter::sizeEnd)
      .field("color", &ParticleEmitter::color)
      .field("colorEnd", &ParticleEmitter::colorEnd)
      .field("colors", &ParticleEmitter::colors)
      .field("texture", &ParticleEmitter::texture)
      .field("maxParticles", &ParticleEmitter::maxParticles)
      .field("seed", &ParticleEmitter::seed)
      .field("follow", &ParticleEmitter::follow)
      .field("followOffset", &ParticleEmitter::followOffset)
      .field("watch", &ParticleEmitter::watch)
      .field("burstWhenShown", &ParticleEmitter::burstWhenShown)
      .field("burstWhenHidden", &ParticleEmitter::burstWhenHidden)
      .field("surfaces", &ParticleEmitter::surfaces)
      .field("wheel", &ParticleEmitter::wheel)
      .handler("Play", &ParticleEmitter::Play);
}

}  // namespace vorn
