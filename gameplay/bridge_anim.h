// Sits on an animated bridge object (one with a disabled Animation): a solid contact with an
// object tagged "bridge" starts the bridge's animation. A SoundSource on the same object, if
// there is one, plays as the bridge starts to open.
#pragma once

#include "engine/scene/component.h"

namespace vorn {

class BridgeAnim : public Component {
 public:
  void onCollisionEnter(SceneObject& other) override;
};

}  // namespace vorn
