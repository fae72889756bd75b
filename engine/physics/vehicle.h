// A raycast vehicle on the RigidBody of its own object (the chassis: give it the mass and a shape
// set above the origin, so that the centre of mass sits low). Each wheel object is placed where
// the wheel's centre is with the suspension at rest length; the first two steer. The wheel objects
// are posed from the simulation once a frame (spin, steer, suspension).
//
// While its object is active in the hierarchy the vehicle is driven by the runtime's vehicle
// controls every step: throttle pushes forward up to `topSpeed`; brake slows the vehicle while it
// rolls forward and reverses it (up to `reverseSpeed`) once it has nearly stopped; with neither,
// a small `idleBrake` lets it roll to a stop. Forces are totals in newtons shared by the driven
// wheels, speeds are m/s, angles degrees. The wheels, their placement and the suspension and tyre
// settings and driveWheels are read when the vehicle is built (its first step); the force, speed
// and steering settings every step. The chassis' mass and linear drag are its RigidBody's.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/vehicle_feed.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace vorn {

class RigidBody;
class SceneObject;

namespace physics_detail {
struct VehicleRig;
struct WorldImpl;
}  // namespace physics_detail

class Vehicle : public Component, public VehicleFeedSource {
 public:
  std::vector<SceneObject*> wheels;  // front left, front right, then the rest
  std::string driveWheels = "all";   // "all", "front" or "rear"
  float engineForce = 6000;
  float topSpeed = 22;
  float reverseSpeed = 6;
  float brakeForce = 12000;
  float idleBrake = 600;
  float wheelRadius = 0.45f;
  float suspensionRestLength = 0.45f;  // m
  float suspensionTravel = 0.35f;      // m, how far the wheel may go up from rest
  float suspensionStiffness = 25;      // per unit of chassis mass (Bullet's convention)
  float suspensionCompression = 3;     // damping while compressing
  float suspensionRelaxation = 5;      // damping while extending
  float maxSuspensionForce = 100000;   // N per wheel
  float frictionSlip = 1.6f;           // tyre grip
  float rollInfluence = 0.05f;         // 0 = side forces at the centre of mass (no roll)
  float steerAngle = 30;
  float steerSpeed = 120;       // degrees per second the wheels turn at
  float highSpeedSteer = 0.4f;  // share of steerAngle left at topSpeed
  // Handling beyond the wheels (vehicle_handling.h), read every step.
  std::vector<float> torqueCurve;  // engine force shares from standstill to topSpeed; empty = 1
  float antiRoll = 0;              // N per m of left-right compression difference, per axle
  // The tyres' own grip on each kind of ground (by Surface: dirt, gravel, mud, water, grass,
  // rock), on top of the ground's grip; a missing entry reads as 1. Read every step.
  std::vector<float> surfaceGrip;

  void awake() override;
  void onDestroy() override;
  void onPoseSet() override;
  ~Vehicle() override;

  // Horizontal speed of the chassis, m/s.
  float speed() const;
  // Along the chassis' forward axis, m/s (negative backwards).
  float forwardSpeed() const;
  // Puts the vehicle at this world pose at once, stopped, with its suspension at rest.
  void teleport(Vec3 position, Quat rotation);
  // Current steering of the front wheels in degrees (positive toward +X).
  float steering() const;
  bool wheelOnGround(int wheel) const;
  RigidBody* body() const;
  bool inWorld() const;
  // The wheels, the ground under them and the body's last blow, for sounds
  // (vehicle_feed_source.cpp).
  bool vehicleFeed(VehicleFeed& out) const override;

 private:
  friend struct physics_detail::WorldImpl;
  physics_detail::VehicleRig* rig_ = nullptr;
};

}  // namespace vorn
