// The editor screen's component types and the level select's page of custom levels, registered
// with the engine by the app.
#pragma once

#include "engine/scene/type_registry.h"

namespace vorn {

void registerEditorScreenTypes(TypeRegistry& registry);

}  // namespace vorn
