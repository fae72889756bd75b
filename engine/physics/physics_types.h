// Registers the physics component types and their scene fields: RigidBody, BoxShape, SphereShape,
// CapsuleShape, MeshShape, TerrainShape, BoxTrigger and Vehicle.
#pragma once

#include "engine/scene/type_registry.h"

namespace vorn {
void registerPhysicsTypes(TypeRegistry& r);
}
