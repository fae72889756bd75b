// Registers the runtime's own component types (renderer, camera, light, animation, sound source
// and the UI widgets) with their scene fields.
#pragma once

#include "engine/scene/type_registry.h"

namespace vorn {
void registerBuiltins(TypeRegistry& r);
}
