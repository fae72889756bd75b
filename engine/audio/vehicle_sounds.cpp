#include "engine/audio/vehicle_sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_source.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"

namespace vorn {
namespace {

constexpr float kStep = static_cast<float>(Clock::kFixedStep);
// How fast a loop's gain follows what the wheels do (per second): quick enough for a skid to
// start with the slide, slow enough that a wheel hopping over stones does not click.
constexpr float kLoopFollow = 10;
// Speed (m/s) at which rolling is at full loudness, and below which it is not heard.
constexpr float kFullRoll = 14, kQuietRoll = 0.4f;

float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

VehicleFeedSource* feedOf(SceneObject& o) {
  for (auto& c : o.components())
    if (auto* f = dynamic_cast<VehicleFeedSource*>(c.get())) return f;
  return nullptr;
}

}  // namespace

int VehicleSounds::rollLayer(Surface s) {
  switch (s) {
    case Surface::Gravel:
    case Surface::Rock:
      return 1;
    case Surface::Mud:
      return 2;
    case Surface::Water:
      return 3;
    default:
      return 0;
  }
}

float VehicleSounds::rollGain(int layer) const {
  return layer >= 0 && layer < kRollLayers ? roll_[static_cast<size_t>(layer)] : 0;
}

SceneObject* VehicleSounds::followed() const {
  if (vehicles.empty()) return &object();
  for (SceneObject* v : vehicles)
    if (v && v->activeInHierarchy()) return v;
  return nullptr;
}

void VehicleSounds::reset() {
  hasFeed_ = false;
  lastStep_ = -1;
  fallSpeed_ = airtime_ = 0;
  wasOnGround_.clear();
  thumpQuiet_.clear();
  collisionQuiet_ = lastCollision_ = thumpsQuiet_ = 0;
}

void VehicleSounds::playAt(SoundSource* s, float volume) {
  if (!s) return;
  if (last_) s->object().setPosition(last_->position());
  s->volume = clamp01(volume);
  s->play();
}

void VehicleSounds::fixedUpdate() {
  SceneObject* v = followed();
  if (v != last_) {
    reset();
    last_ = v;
  }
  VehicleFeedSource* source = v ? feedOf(*v) : nullptr;
  // Read into a feed kept from step to step: its wheel list keeps its room, so a step allocates
  // nothing.
  VehicleFeed& f = scratch_;
  if (!source || !source->vehicleFeed(f)) {
    reset();
    return;
  }
  bool first = !hasFeed_;
  bool fresh = f.step != lastStep_;
  feed_ = f;
  hasFeed_ = true;
  if (!fresh) return;
  float elapsed = first ? 0 : kStep * static_cast<float>(std::max<int64_t>(1, f.step - lastStep_));
  lastStep_ = f.step;
  size_t n = f.wheels.size();
  wasOnGround_.resize(n, false);  // a wheel first seen down has not hit anything
  thumpQuiet_.resize(n, 0);
  for (float& q : thumpQuiet_) q = std::max(0.0f, q - elapsed);
  collisionQuiet_ = std::max(0.0f, collisionQuiet_ - elapsed);
  thumpsQuiet_ = std::max(0.0f, thumpsQuiet_ - elapsed);

  bool anyDown =
      std::any_of(f.wheels.begin(), f.wheels.end(), [](const WheelFeed& w) { return w.onGround; });
  if (!first && !anyDown) {
    airtime_ += elapsed;
  } else if (anyDown) {
    if (airtime_ >= kMinAirtime) {
      // The blow of a landing is how fast the vehicle was falling just before.
      float hit = fallSpeed_;
      for (const WheelFeed& w : f.wheels)
        if (w.onGround) hit = std::max(hit, w.compression);
      if (hit >= kMinLanding) playAt(landing, 0.3f + hit / 15);
      // The wheels coming down are the landing, not thumps of their own.
      for (float& q : thumpQuiet_) q = 0.3f;
    }
    airtime_ = 0;
  }

  float bump = 0;
  for (size_t i = 0; i < n; ++i) {
    const WheelFeed& w = f.wheels[i];
    if (w.onGround && wasOnGround_[i] && thumpQuiet_[i] <= 0 && w.bump >= kThumpSpeed) {
      bump = std::max(bump, w.bump);
      thumpQuiet_[i] = 0.2f;
    }
    wasOnGround_[i] = w.onGround;
  }
  // Rough ground at speed would thump on and on: a few a second at most.
  if (bump > 0 && thumpsQuiet_ <= 0) {
    playAt(thump, 0.2f + bump / 15);
    thumpsQuiet_ = 0.15f;
  }

  // A harder blow is heard even right after a softer one; an equal or softer one waits a moment.
  if (f.impact >= kMinImpact && (collisionQuiet_ <= 0 || f.impact > lastCollision_ * 1.5f)) {
    SoundSource* s = f.impact >= kHeavyImpact    ? collisionHeavy
                     : f.impact >= kMediumImpact ? collisionMedium
                                                 : collisionLight;
    playAt(s, 0.3f + 0.7f * (f.impact - kMinImpact) / (kHeavyImpact * 1.5f - kMinImpact));
    collisionQuiet_ = 0.15f;
    lastCollision_ = f.impact;
  }
  fallSpeed_ = std::max(0.0f, -f.velocity.y);
}

void VehicleSounds::update() {
  Runtime& rt = *Runtime::current();
  bool running = hasFeed_ && last_ && last_->activeInHierarchy() && rt.clock().timeScale() > 0 &&
                 rt.clock().deltaTime() > 0;
  if (!running) {
    send(false);
    return;
  }
  float dt = static_cast<float>(rt.clock().deltaTime());
  const VehicleFeed& f = feed_;
  float speed = std::sqrt(f.velocity.x * f.velocity.x + f.velocity.z * f.velocity.z);
  float level = speed < kQuietRoll ? 0 : std::pow(clamp01(speed / kFullRoll), 0.8f);
  std::array<float, kRollLayers> share{};
  float slide = 0;
  float brake = rt.input().vehicle().brake;
  for (const WheelFeed& w : f.wheels) {
    if (!w.onGround) continue;
    share[static_cast<size_t>(rollLayer(w.surface))] += 1.0f / static_cast<float>(f.wheels.size());
    // Water and mud do not screech.
    if (w.surface == Surface::Water || w.surface == Surface::Mud) continue;
    float s = std::max(w.slide, clamp01((w.sideSlip - 1.5f) / 5));
    // A hard stop from speed: the tyres scrub even where the model keeps them rolling.
    if (w.braking && brake > 0.5f) s = std::max(s, clamp01((speed - 5) / 10) * brake);
    slide = std::max(slide, s);
  }
  float k = std::min(1.0f, dt * kLoopFollow);
  for (size_t i = 0; i < roll_.size(); ++i)
    roll_[i] += (rollVolume * level * share[i] - roll_[i]) * k;
  skidGain_ += (skidVolume * clamp01(slide) - skidGain_) * k;
  rollPitch_ = 0.8f + 0.5f * clamp01(speed / (kFullRoll * 1.5f));
  send(true);
}

void VehicleSounds::send(bool audible) {
  if (!audible) {
    roll_.fill(0);
    skidGain_ = 0;
  }
  AudioBackend* b = AudioBackend::current();
  if (!b) return;
  const SoundClip* clips[kRollLayers + 1] = {dirt, gravel, mud, water, skid};
  for (int i = 0; i <= kRollLayers; ++i) {
    if (!clips[i]) continue;
    LoopVoice v;
    v.clip = clips[i];
    v.group = SoundGroup::Effects;
    v.pitch = i == kSkidLayer ? 0.9f + 0.2f * (rollPitch_ - 0.8f) : rollPitch_;
    v.gain = i == kSkidLayer ? skidGain_ : roll_[static_cast<size_t>(i)];
    v.spatial = true;
    if (last_) v.position = last_->position();
    b->setLoopVoice(this, i, v, lifetime());
  }
}

void VehicleSounds::onDestroy() {
  if (AudioBackend* b = AudioBackend::current()) b->stopLoopVoices(this);
}

}  // namespace vorn
