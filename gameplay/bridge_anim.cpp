#include "gameplay/bridge_anim.h"

#include "engine/audio/sound_source.h"
#include "engine/base/log.h"
#include "engine/scene/components/animation.h"
#include "engine/scene/scene_object.h"

namespace vorn {

void BridgeAnim::onCollisionEnter(SceneObject& other) {
  // Lower case only: the tag is scene data matched exactly.
  if (!other.compareTag("bridge")) return;
  Log::info("Bridge");
  auto* animation = object().getComponent<Animation>();
  if (!animation) return;
  // Only the start of the opening is heard: a later bump against the open bridge is silent.
  if (!animation->enabled())
    if (auto* sound = object().getComponent<SoundSource>()) sound->play();
  animation->setEnabled(true);
}

}  // namespace vorn
