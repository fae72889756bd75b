/*
 * Gathers the type registrations of the engine and game layers into one registry, and separately
 * adds physics and reward wiring.
 */
#include "app/game_types.h"

#include "ads/ads_manager.h"
#include "ads/dispatch/reward_dispatch.h"
#include "app/editor/screen_types.h"
#include "content/level/level_file.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_types.h"
#include "engine/scene/builtins.h"
#include "engine/scene/runtime.h"
#include "gameplay/gameplay_types.h"
#include "garage/garage_types.h"
#include "menus/menus_types.h"

namespace vorn {

void registerAllTypes(TypeRegistry& registry) {
  registerBuiltins(registry);
  registerPhysicsTypes(registry);
  registerRenderTypes(registry);
  registerAdsTypes(registry);
  registerGameplayTypes(registry);
  registerGarageTypes(registry);
  registerMenusTypes(registry);
  registerLevelReader(registry);
  registerEditorScreenTypes(registry);  // after the level reader, which it wraps
}

void resetClassWideState() {
  // A temporary registry is enough: resets such as the one for ReturnToLevels act on static
  // members, not on the registry.
  TypeRegistry registry;
  registerAllTypes(registry);
  registry.resetClassWide();
}

void registerSystems(Runtime& runtime) {
  // GameSession calls this between adding the drive control's beforePhysics and afterPhysics
  // factories, which puts physics between the two.
  runtime.addSystemFactory(physicsSystemFactory());
  installRewardDispatch();
}

}  // namespace vorn
