#include "gameplay/fall_zone.h"

#include "engine/scene/scene_object.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "gameplay/player_vorn_kx.h"

namespace vorn {

void FallZone::onTriggerEnter(SceneObject& body) {
  // Loose bodies (a crate knocked off the track) fall through without failing the run.
  if (game && body.getComponent<Player_Vorn_Kx>()) game->fail();
}

}  // namespace vorn
