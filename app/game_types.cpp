#include "app/game_types.h"

#include "engine/scene/builtins.h"

namespace vorn {

void registerAllTypes(TypeRegistry& registry) { registerBuiltins(registry); }

}  // namespace vorn
