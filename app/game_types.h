// Registers every component type the scene files may name: the runtime's own and the game's.
#pragma once

#include "engine/scene/type_registry.h"

namespace vorn {

void registerAllTypes(TypeRegistry& registry);
// Every type's class-wide state back as at program start (the tests share one process).
void resetClassWideState();
// Per-scene systems (physics) and the wiring between game layers (the reward dispatch).
void registerSystems(class Runtime& runtime);

}  // namespace vorn
