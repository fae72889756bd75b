// The Bullet side of Vehicle: building the raycast vehicle, turning the controls into steering,
// engine and brake each step, and posing the wheel objects.
#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/physics/vehicle.h"
#include "engine/physics/vehicle_handling.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/scene_object.h"

namespace vorn::physics_detail {
namespace {

// Below this speed (m/s) the brake pedal reverses instead of braking, and throttle while rolling
// backwards stops braking and drives.
constexpr float kCreepSpeed = 1.0f;
// Reverse pulls with this share of the engine force.
constexpr float kReverseShare = 0.5f;

struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
  SolidRay(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
      : ClosestRayResultCallback(from, to), skip_(skip) {
    m_collisionFilterGroup = kDynamicGroup;
    m_collisionFilterMask = kDynamicGroup | kStaticGroup | kKinematicGroup;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == skip_ || !o->hasContactResponse()) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* skip_;
};

float clampf(float v, float lo, float hi) {
  return std::min(hi, std::max(lo, v));
}

WheelState stateOf(const btWheelInfo& w) {
  return {w.m_raycastInfo.m_suspensionLength, w.m_steering, w.m_rotation};
}

// The wheel's frame as Bullet draws it (chassis frame, then steering about up, then the spin
// about the axle), built from a suspension length: Bullet's own updateWheelTransform costs several
// times more and clears the contact flags.
void wheelPose(const btWheelInfo& w, const WheelState& s, const btTransform& chassis,
               Vec3& position, Quat& rotation) {
  btVector3 centre = w.m_chassisConnectionPointCS + w.m_wheelDirectionCS * s.suspension;
  float hs = 0.5f * s.steering, hr = 0.5f * s.rotation;  // half angles, radians
  Quat local = Quat{std::cos(hs), 0, std::sin(hs), 0} * Quat{std::cos(hr), std::sin(hr), 0, 0};
  position = toVec(chassis * centre);
  rotation = (toQuat(chassis.getRotation()) * local).normalized();
}

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
  SolidRay ray(from, to, chassis_);
  world_.rayTest(from, to, ray);
  noteHit(from, ray.hasHit() ? ray.m_collisionObject : nullptr);
  if (!ray.hasHit()) return nullptr;
  const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
  if (!body) return nullptr;
  result.m_hitPointInWorld = ray.m_hitPointWorld;
  result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
  result.m_distFraction = ray.m_closestHitFraction;
  return const_cast<btRigidBody*>(body);
}

bool buildRig(VehicleRig& rig) {
  Vehicle& v = *rig.component;
  const std::string where = "Vehicle on " + v.object().path();
  if (v.wheels.empty()) {
    Log::warning(where + " lists no wheels: it is not driven");
    return false;
  }
  for (size_t i = 0; i < v.wheels.size(); ++i)
    if (!v.wheels[i]) {
      Log::warning(where + ": wheel " + std::to_string(i) + " is not set: it is not driven");
      return false;
    }
  if (!(v.wheelRadius > 0) || !(v.suspensionRestLength > 0)) {
    Log::warning(where + ": wheelRadius and suspensionRestLength must be above 0");
    return false;
  }
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = v.suspensionStiffness;
  tuning.m_suspensionCompression = v.suspensionCompression;
  tuning.m_suspensionDamping = v.suspensionRelaxation;
  tuning.m_maxSuspensionTravelCm = v.suspensionTravel * 100;
  tuning.m_frictionSlip = v.frictionSlip;
  tuning.m_maxSuspensionForce = v.maxSuspensionForce;

  btRigidBody* chassis = rig.chassis->rigid.get();
  rig.raycaster = std::make_unique<WheelRaycaster>(rig.world->world, chassis);
  rig.vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, rig.raycaster.get());
  // Y up, Z forward, X right. With that frame an axle of -X makes positive engine force drive
  // forward and positive steering turn toward +X.
  rig.vehicle->setCoordinateSystem(0, 1, 2);
  chassis->setActivationState(DISABLE_DEACTIVATION);

  bool front = v.driveWheels == "front", rear = v.driveWheels == "rear";
  if (!front && !rear && v.driveWheels != "all")
    Log::warning(where + ": unknown driveWheels \"" + v.driveWheels +
                 "\" (expected all, front or rear); all wheels drive");
  // The chassis object's origin is the body's: its frame is the chassis frame.
  const SceneObject& body = v.object();
  Vec3 origin = body.position();
  Quat inv = body.rotation().conjugate();
  rig.wheelObjects = v.wheels;
  rig.driven.clear();
  for (size_t i = 0; i < v.wheels.size(); ++i) {
    Vec3 centre = inv * (v.wheels[i]->position() - origin);
    btVector3 connection = toBt(centre) + btVector3(0, v.suspensionRestLength, 0);
    bool isFront = i < 2;
    btWheelInfo& w = rig.vehicle->addWheel(connection, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           v.suspensionRestLength, v.wheelRadius, tuning, isFront);
    w.m_rollInfluence = v.rollInfluence;
    rig.driven.push_back(front ? isFront : (rear ? !isFront : true));
  }
  return true;
}

void driveRig(VehicleRig& rig, const VehicleControls& in, float dt) {
  Vehicle& v = *rig.component;
  btRaycastVehicle& car = *rig.vehicle;
  const btRigidBody& body = *rig.chassis->rigid;
  float throttle = clampf(in.throttle, 0, 1);
  float brake = clampf(in.brake, 0, 1);
  float steerIn = clampf(in.steer, -1, 1);
  btVector3 forward = body.getWorldTransform().getBasis().getColumn(2);
  float vf = body.getLinearVelocity().dot(forward);
  float top = std::max(v.topSpeed, 0.1f);

  // Less lock at speed keeps the truck on its wheels in fast turns.
  float atSpeed = std::min(1.0f, std::fabs(vf) / top);
  float target = steerIn * v.steerAngle * (1 + (v.highSpeedSteer - 1) * atSpeed);
  float maxTurn = std::max(v.steerSpeed, 0.0f) * dt;
  rig.steer += clampf(target - rig.steer, -maxTurn, maxTurn);
  int n = car.getNumWheels();
  for (int i = 0; i < n && i < 2; ++i) car.setSteeringValue(rig.steer * kDegToRad, i);

  float engine = 0, brakeTotal = 0;
  if (brake > 0 && vf > kCreepSpeed) {
    brakeTotal = v.brakeForce * brake;
  } else if (brake > 0) {
    if (vf > -v.reverseSpeed) engine = -kReverseShare * v.engineForce * brake;
  } else if (throttle > 0 && vf < -kCreepSpeed) {
    brakeTotal = v.brakeForce * throttle;
  } else if (throttle > 0) {
    // The torque curve's pull, fading to none over the last 10% before the top speed.
    engine = v.engineForce * throttle * torqueShare(v.torqueCurve, vf / top) *
             clampf((top - vf) / (0.1f * top), 0, 1);
  } else {
    brakeTotal = v.idleBrake;  // no rolling resistance in the model otherwise
  }
  applyAntiRoll(rig, v.antiRoll);
  int drivenCount = static_cast<int>(std::count(rig.driven.begin(), rig.driven.end(), true));
  for (int i = 0; i < n; ++i) {
    float f = engine != 0 && rig.driven[static_cast<size_t>(i)] ? engine / drivenCount : 0;
    car.applyEngineForce(f, i);
    // Bullet's brake is an impulse per step, and it only holds a wheel with no engine force.
    car.setBrake(f == 0 ? brakeTotal / static_cast<float>(n) * dt : 0, i);
  }
}

void noteWheelContacts(VehicleRig& rig) {
  btRaycastVehicle& car = *rig.vehicle;
  rig.onGround.resize(static_cast<size_t>(car.getNumWheels()));
  for (int i = 0; i < car.getNumWheels(); ++i)
    rig.onGround[static_cast<size_t>(i)] = car.getWheelInfo(i).m_raycastInfo.m_isInContact;
  rig.wheelsPosed = false;
}

void poseWheels(VehicleRig& rig) {
  btRaycastVehicle& car = *rig.vehicle;
  rig.wheelsPosed = true;
  const btTransform& chassis = rig.chassis->rigid->getWorldTransform();
  for (int i = 0; i < car.getNumWheels(); ++i) {
    SceneObject* o = rig.wheelObjects[static_cast<size_t>(i)];
    if (!o || o->destroyed()) continue;
    const btWheelInfo& w = car.getWheelInfo(i);
    Vec3 p;
    Quat q;
    wheelPose(w, stateOf(w), chassis, p, q);
    o->setWorldPoseSilently(p, q);
  }
}

void recordWheels(VehicleRig& rig, bool restart) {
  const btRaycastVehicle& car = *rig.vehicle;
  size_t n = static_cast<size_t>(car.getNumWheels());
  rig.wheelsTo.resize(n);
  if (!restart) rig.wheelsFrom = rig.wheelsTo;
  for (size_t i = 0; i < n; ++i) rig.wheelsTo[i] = stateOf(car.getWheelInfo(static_cast<int>(i)));
  if (restart) rig.wheelsFrom = rig.wheelsTo;
}

bool drawWheel(const VehicleRig& rig, size_t i, float t, const btTransform& chassis, Vec3& position,
               Quat& rotation) {
  if (!rig.vehicle || i >= rig.wheelsTo.size() || i >= rig.wheelsFrom.size() ||
      static_cast<int>(i) >= rig.vehicle->getNumWheels())
    return false;
  const WheelState& a = rig.wheelsFrom[i];
  const WheelState& b = rig.wheelsTo[i];
  // Angles, not orientations, are blended: a wheel spinning most of a turn per step still turns
  // the way it rolls.
  WheelState s{a.suspension + (b.suspension - a.suspension) * t,
               a.steering + (b.steering - a.steering) * t,
               a.rotation + (b.rotation - a.rotation) * t};
  wheelPose(rig.vehicle->getWheelInfo(static_cast<int>(i)), s, chassis, position, rotation);
  return true;
}

void resetRig(VehicleRig& rig) {
  btRaycastVehicle& car = *rig.vehicle;
  car.resetSuspension();
  for (int i = 0; i < car.getNumWheels(); ++i) {
    btWheelInfo& w = car.getWheelInfo(i);
    w.m_deltaRotation = 0;
    w.m_engineForce = 0;
    w.m_brake = 0;
    w.m_steering = 0;
    w.m_wheelsSuspensionForce = 0;
    w.m_raycastInfo.m_isInContact = false;
  }
  rig.steer = 0;
  noteWheelContacts(rig);
  recordWheels(rig, true);
  poseWheels(rig);
}

}  // namespace vorn::physics_detail
