/*
 * Reacts to the vehicle entering tagged trigger volumes. A coin or box is only hidden and sounded,
 * with no cash paid here. A finish switches its volume off, slows the vehicle, stores the reward,
 * then updates the labels and starts the completion through the controller. Storing comes before
 * the controller check, so the reward does not depend on `game`.
 */
#include "gameplay/player_vorn_kx.h"

#include <string>

#include "core/coins.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/audio/sound_source.h"
#include "engine/base/log.h"
#include "engine/physics/box_trigger.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "gameplay/checked_entry.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "menus/levels_vorn_kx.h"

namespace vorn {

void Player_Vorn_Kx::onTriggerEnter(SceneObject& trigger) {
  // Three separate tests; an object has one tag, so at most one matches.
  if (trigger.compareTag("Finish")) finish(trigger);
  // Without a controller the pickup still disappears, only silently.
  if (trigger.compareTag("coinbox")) pickUp(trigger, game ? game->coinbox : nullptr);
  if (trigger.compareTag("coin")) pickUp(trigger, game ? game->coin : nullptr);
}

void Player_Vorn_Kx::finish(SceneObject& zone) {
  // Off first: the finish pays once per run however often the vehicle comes back.
  if (auto* volume = zone.getComponent<BoxTrigger>()) volume->setEnabled(false);
  if (auto* body = object().getComponent<RigidBody>()) body->setDrag(kFinishDrag);
  PrefStore& store = prefs();
  store.setInt(keys::TotalCash,
               addCoins(store.getInt(keys::TotalCash), GamePlay_Vorn_Kx::kFinishReward));
  store.setInt(keys::LevelCash,
               addCoins(store.getInt(keys::LevelCash), GamePlay_Vorn_Kx::kFinishReward));
  if (!game) {
    Log::warning(object().path() +
                 ": Player_Vorn_Kx has no game controller; the finish paid but "
                 "completes nothing");
    return;
  }
  // Read back after both writes, so the labels show balances that include the reward.
  if (TextLabel* level = checkedEntry(game->TotalCoins, 0, "TotalCoins"))
    level->text = std::to_string(store.getInt(keys::LevelCash));
  if (TextLabel* total = checkedEntry(game->TotalCoins, 1, "TotalCoins"))
    total->text = std::to_string(store.getInt(keys::TotalCash));
  game->Completed();
  // LevelNo still names the level just finished; Next raises it later.
  if (SoundSource* sound =
          checkedEntry(game->FinishSounds, Levels_Vorn_Kx::LevelNo, "FinishSounds"))
    sound->play();
}

void Player_Vorn_Kx::pickUp(SceneObject& pickup, SoundSource* sound) {
  // Hiding doubles as the signal: RunHud counts inactive pickups, and PickupBurst watches for the
  // change.
  pickup.setActive(false);
  if (sound) sound->play();
}

}  // namespace vorn
