// Registers the gameplay component types with their scene fields and handlers.
#pragma once

#include "engine/scene/type_registry.h"

namespace vorn {
void registerGameplayTypes(TypeRegistry& registry);
}
