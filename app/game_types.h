// Registers every component type the scene files may name: the runtime's own and the game's.
#pragma once

#include "engine/scene/type_registry.h"

namespace vorn {

void registerAllTypes(TypeRegistry& registry);

}  // namespace vorn
