/*
 * Turns the followed object's movement into three loop voices, once per update. Horizontal
 * distance over frame time gives a smoothed road speed, which together with the throttle gives a
 * wanted rpm; rpm_ slews towards that, and engineLayers() splits it into a pitch and gain per loop
 * for send() to pass on. While nothing runs, the gains go to zero and the position history is
 * dropped, but speed_ and rpm_ keep their values.
 */
#include "engine/audio/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_source.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"

namespace vorn {

EngineTuning EngineSound::tuning() const {
  EngineTuning t;
  t.idleRpm = idleRpm;
  t.lowRpm = lowRpm;
  t.highRpm = highRpm;
  t.maxRpm = maxRpm;
  t.topSpeed = topSpeed;
  t.gears = gears;
  return t;
}

void EngineSound::update() {
  Runtime& rt = *Runtime::current();
  SceneObject& target = vehicle ? *vehicle : object();
  double dt = rt.clock().deltaTime();
  bool running = target.activeInHierarchy() && rt.clock().timeScale() > 0 && dt > 0;
  if (!running) {
    // The first running frame after a break then only records a position, so movement made
    // meanwhile is not measured as speed.
    hasLast_ = false;
    send(false);
    return;
  }
  Vec3 p = target.position();
  if (hasLast_) {
    Vec3 d = p - last_;
    d.y = 0;  // a fall is not road speed
    float measured = std::sqrt(d.x * d.x + d.z * d.z) / static_cast<float>(dt);
    // A teleport or a restart is not a speed: ignore jumps far beyond anything driven.
    if (measured < topSpeed * 4)
      speed_ += (measured - speed_) * std::min(1.0f, static_cast<float>(dt) * 8);
  }
  last_ = p;
  hasLast_ = true;
  float throttle = std::max(rt.input().vehicle().throttle, rt.input().vehicle().brake * 0.6f);
  float wanted = engineRpm(tuning(), speed_, throttle);
  // The engine has inertia: rpm slews rather than jumps (a gear change still drops quickly).
  float rate = wanted > rpm_ ? 5.0f : 9.0f;
  if (rpm_ <= 0) rpm_ = idleRpm;
  // With dt 0.02 s a rise closes 10 % of the gap and a fall 18 %; the cap at 1 keeps a long frame
  // from overshooting.
  rpm_ += (wanted - rpm_) * std::min(1.0f, static_cast<float>(dt) * rate);
  layers_ = engineLayers(tuning(), rpm_, throttle);
  send(true);
}

void EngineSound::send(bool audible) {
  // The zero gains are still sent below, otherwise the voices would hold their last loudness.
  if (!audible)
    for (auto& l : layers_) l.gain = 0;
  AudioBackend* b = AudioBackend::current();
  if (!b) return;
  const SoundClip* clips[3] = {idle, low, high};
  SceneObject& target = vehicle ? *vehicle : object();
  for (int i = 0; i < 3; ++i) {
    if (!clips[i]) continue;
    LoopVoice v;
    v.clip = clips[i];
    v.group = SoundGroup::Engine;
    v.pitch = layers_[static_cast<size_t>(i)].pitch;
    v.gain = layers_[static_cast<size_t>(i)].gain * std::clamp(volume, 0.0f, 1.0f);
    v.spatial = true;
    v.position = target.position();
    b->setLoopVoice(this, i, v, lifetime());
  }
}

void EngineSound::onDestroy() {
  if (AudioBackend* b = AudioBackend::current()) b->stopLoopVoices(this);
}

}  // namespace vorn
