#include "gameplay/fall_zone.h"

#include "engine/scene/scene_object.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "gameplay/player_vorn_kx.h"

namespace vorn {

void FallZone::onTriggerEnter(SceneObject& body) {
  // Loose bodies (a crate knocked off the track) fall through without failing the run. A run
  // being left is not failed: the freeze would hold its leave sequence on the loading panel.
  if (game && !game->leaving() && body.getComponent<Player_Vorn_Kx>()) game->fail();
}

}  // namespace vorn
