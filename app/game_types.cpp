#include "app/game_types.h"

#include "ads/ads_manager.h"
#include "engine/scene/builtins.h"
#include "engine/scene/runtime.h"

namespace vorn {

void registerAllTypes(TypeRegistry& registry) {
  registerBuiltins(registry);
  registerAdsTypes(registry);
}

void registerSystems(Runtime&) {}

}  // namespace vorn
