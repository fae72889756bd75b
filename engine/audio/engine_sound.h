// The vehicle's engine note: three loops (idle, low, high) pitched and crossfaded with engine
// speed, louder under throttle. The engine speed follows how fast the followed object moves and
// the runtime's throttle. Silent while the object is hidden and while time stands still (pause,
// fail, completion); the backend also holds it during a full-screen ad.
#pragma once

#include "engine/audio/engine_note.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"

namespace vorn {

class SceneObject;

class EngineSound : public Component {
 public:
  SceneObject* vehicle = nullptr;  // the object it follows; its own object when empty
  SoundClip* idle = nullptr;
  SoundClip* low = nullptr;
  SoundClip* high = nullptr;
  float idleRpm = 800, lowRpm = 2500, highRpm = 5000, maxRpm = 6000;
  float topSpeed = 22;
  int gears = 4;
  float volume = 0.8f;

  void update() override;
  void onDestroy() override;

  float rpm() const { return rpm_; }
  float speed() const { return speed_; }
  // What was last sent to the mixer: pitch and gain of each loop.
  const EngineLayers& layers() const { return layers_; }
  EngineTuning tuning() const;

 private:
  void send(bool audible);

  bool hasLast_ = false;
  Vec3 last_;
  float speed_ = 0, rpm_ = 0;
  EngineLayers layers_{};
};

}  // namespace vorn
