// Registration of the menu controllers with the scene's type table.
#pragma once

#include "engine/scene/type_registry.h"

namespace vorn {

void registerMenusTypes(TypeRegistry& registry);

}  // namespace vorn
