// Registers the garage's component types (the controller, the turntable, the texture cycler) with
// their scene fields, handlers and class-wide fields.
#pragma once

#include "engine/scene/type_registry.h"

namespace vorn {

void registerGarageTypes(TypeRegistry& registry);

}  // namespace vorn
