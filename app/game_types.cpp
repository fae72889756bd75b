#include "app/game_types.h"

#include "ads/ads_manager.h"
#include "engine/scene/builtins.h"

namespace vorn {

void registerAllTypes(TypeRegistry& registry) {
  registerBuiltins(registry);
  registerAdsTypes(registry);
}

}  // namespace vorn
