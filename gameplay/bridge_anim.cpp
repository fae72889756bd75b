#include "gameplay/bridge_anim.h"

#include "engine/core/log.h"
#include "engine/scene/components/animation.h"
#include "engine/scene/scene_object.h"

namespace vorn {

void BridgeAnim::onCollisionEnter(SceneObject& other) {
  // Lower case only: the tag is scene data matched exactly.
  if (!other.compareTag("bridge")) return;
  Log::info("Bridge");
  if (auto* animation = object().getComponent<Animation>()) animation->setEnabled(true);
}

}  // namespace vorn
