/*
 * Describes the physics components to the type registry, pairing a string name with each type and
 * with the members a scene may set. registerPhysicsTypes goes through the types one after another,
 * and each add returns a builder on which the field calls are chained. The collision shapes go
 * through addShape, which registers the offset they inherit before their own sizes or data.
 * Members that only hold running state, such as cached lookups and links into the simulation, are
 * not registered.
 */
#include "engine/physics/physics_types.h"

#include "engine/physics/box_trigger.h"
#include "engine/physics/ground_surface.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"
#include "engine/physics/terrain_surfaces.h"
#include "engine/physics/vehicle.h"

namespace vorn {
namespace {
// Returns the builder so that the caller can chain the fields of T after the shared one. The
// address of an inherited member has the type Vec3 Shape::*, so the cast makes it a member pointer
// of T, the type being registered.
template <class T>
TypeBuilder<T> addShape(TypeRegistry& r, const char* name) {
  return r.add<T>(name).field("center", static_cast<Vec3 T::*>(&Shape::center));
}
}  // namespace

void registerPhysicsTypes(TypeRegistry& r) {
  // With kind left empty the mass decides, so a scene that sets neither gets a dynamic body from
  // the default mass of 1.
  r.add<RigidBody>("RigidBody")
      .field("kind", &RigidBody::kind)
      .field("mass", &RigidBody::mass)
      .field("friction", &RigidBody::friction)
      .field("restitution", &RigidBody::restitution)
      .field("drag", &RigidBody::drag)
      .field("angularDrag", &RigidBody::angularDrag)
      .field("useGravity", &RigidBody::useGravity);
  addShape<BoxShape>(r, "BoxShape").field("size", &BoxShape::size);
  addShape<SphereShape>(r, "SphereShape").field("radius", &SphereShape::radius);
  addShape<CapsuleShape>(r, "CapsuleShape")
      .field("radius", &CapsuleShape::radius)
      .field("height", &CapsuleShape::height);
  addShape<MeshShape>(r, "MeshShape")
      .field("vertices", &MeshShape::vertices)
      .field("indices", &MeshShape::indices);
  // When image is set, a successful loadImage overwrites columns, rows and heights. The revision
  // counter stays out because code bumps it as the heights change.
  addShape<TerrainShape>(r, "TerrainShape")
      .field("columns", &TerrainShape::columns)
      .field("rows", &TerrainShape::rows)
      .field("spacing", &TerrainShape::spacing)
      .field("heightScale", &TerrainShape::heightScale)
      .field("heights", &TerrainShape::heights)
      .field("image", &TerrainShape::image)
      .field("textureSpan", &TerrainShape::textureSpan);
  // The lists run parallel to colors and are matched by index: grip[2], rolling[2], drag[2] and
  // names[2] all describe the ground painted in colors[2].
  r.add<TerrainSurfaces>("TerrainSurfaces")
      .field("image", &TerrainSurfaces::image)
      .field("colors", &TerrainSurfaces::colors)
      .field("grip", &TerrainSurfaces::grip)
      .field("rolling", &TerrainSurfaces::rolling)
      .field("drag", &TerrainSurfaces::drag)
      .field("names", &TerrainSurfaces::names);
  r.add<GroundSurface>("GroundSurface").field("surface", &GroundSurface::surface);
  r.add<BoxTrigger>("BoxTrigger")
      .field("size", &BoxTrigger::size)
      .field("center", &BoxTrigger::center);
  r.add<Vehicle>("Vehicle")
      .field("wheels", &Vehicle::wheels)
      .field("driveWheels", &Vehicle::driveWheels)
      .field("engineForce", &Vehicle::engineForce)
      .field("topSpeed", &Vehicle::topSpeed)
      .field("reverseSpeed", &Vehicle::reverseSpeed)
      .field("brakeForce", &Vehicle::brakeForce)
      .field("idleBrake", &Vehicle::idleBrake)
      .field("wheelRadius", &Vehicle::wheelRadius)
      .field("suspensionRestLength", &Vehicle::suspensionRestLength)
      .field("suspensionTravel", &Vehicle::suspensionTravel)
      .field("suspensionStiffness", &Vehicle::suspensionStiffness)
      .field("suspensionCompression", &Vehicle::suspensionCompression)
      .field("suspensionRelaxation", &Vehicle::suspensionRelaxation)
      .field("maxSuspensionForce", &Vehicle::maxSuspensionForce)
      .field("frictionSlip", &Vehicle::frictionSlip)
      .field("rollInfluence", &Vehicle::rollInfluence)
      .field("steerAngle", &Vehicle::steerAngle)
      .field("steerSpeed", &Vehicle::steerSpeed)
      .field("highSpeedSteer", &Vehicle::highSpeedSteer)
      .field("torqueCurve", &Vehicle::torqueCurve)
      .field("antiRoll", &Vehicle::antiRoll)
      .field("surfaceGrip", &Vehicle::surfaceGrip);
}

}  // namespace vorn
