// How the game's four vehicles drive, measured on the real vehicle data (the drivable vehicles of
// the gameplay scene, their physics parts only) on test ground: 0-50 km/h, top speed, the
// steepest slope climbed from a standstill, braking from 50 km/h, a mud stretch, a stretch of
// painted mud (where the tyres' own grip on mud counts), a jump off a ramp and how far the body
// leans in a hard turn. Prints the table; checks the order that makes the
// vehicles differ (cheapest slow and steady, dearest fast and strong, the light one jumps far and
// rolls easily), never exact numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/upgrades.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"
#include "engine/physics/vehicle.h"
#include "engine/scene/builtins.h"
#include "engine/scene/runtime.h"
#include "support/temp_dir.h"

namespace vorn::test {
namespace {

using nlohmann::json;
using vorn::testing::TempDir;
using vorn::testing::writeFile;

// One fixed step a frame, so that a force added before a frame acts for exactly one step.
constexpr double kFrame = Clock::kFixedStep;
constexpr float k50 = 50 / 3.6f;  // m/s

std::vector<json> gameVehicles() {
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/assets/scenes/gameplay/vehicles.json");
  json doc = json::parse(in);
  std::vector<json> out;
  for (const json& o : doc["objects"])
    if (o.contains("name") && o["name"].get<std::string>().rfind("Truck", 0) == 0) out.push_back(o);
  return out;
}

// The vehicle's physics: chassis body, shape, vehicle, and the wheel objects it names.
json physicsOnly(const json& truck) {
  json t = {{"name", "Truck"}, {"components", json::array()}, {"children", json::array()}};
  for (const json& c : truck["components"]) {
    std::string type = c["type"];
    if (type == "RigidBody" || type == "BoxShape" || type == "Vehicle")
      t["components"].push_back(c);
  }
  for (const json& c : truck["children"])
    if (c["name"].get<std::string>().rfind("Wheel", 0) == 0)
      t["children"].push_back({{"name", c["name"]}, {"position", c["position"]}});
  return t;
}

// A game vehicle (index `index` of the game table) with upgrade steps bought.
struct Build {
  json truck;
  int index = 0;
  UpgradeSteps steps{};
};

// The surfaces fixture's painted terrain (dirt, mud and water stripes along Z, flat at y = 0), and
// the picture it is painted with, copied below the course's asset root.
constexpr const char* kStripes = "scenes/fixtures/surface_stripes.png";
json stripedGround(const std::filesystem::path& root) {
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/assets/scenes/fixtures/physics_surfaces.json");
  json doc = json::parse(in);
  std::filesystem::create_directories((root / kStripes).parent_path());
  std::filesystem::copy_file(std::string(VORN_SOURCE_DIR) + "/assets/" + kStripes, root / kStripes);
  for (json& o : doc["objects"]) {
    if (o.value("name", "") != "Terrain") continue;
    // Named, so that the tyres' grip by kind of ground applies.
    for (json& c : o["components"])
      if (c["type"] == "TerrainSurfaces") c["names"] = {"dirt", "mud", "water"};
    return o;
  }
  ADD_FAILURE() << "the surfaces fixture has no Terrain";
  return json::object();
}

// One vehicle alone on test ground, in a runtime of its own; `painted` lays the striped terrain.
class Course {
 public:
  explicit Course(const Build& b, bool painted = false) : rt(dir.path(), makeRegistry()) {
    json objects = {physicsOnly(b.truck)};
    if (painted) objects.push_back(stripedGround(dir.path()));
    writeFile(dir.path() / "course.json", json{{"objects", objects}}.dump());
    rt.addSystemFactory(physicsSystemFactory());
    rt.setSceneTable({{"Course", "course.json"}});
    EXPECT_TRUE(rt.loadSceneNow("Course")) << rt.fatalError();
    object = rt.activeScene()->find("Truck");
    vehicle = object->getComponent<Vehicle>();
    body = object->getComponent<RigidBody>();
    applyUpgrades(*vehicle, b.index, b.steps);  // as the level does, before the first step
  }

  // A static slab rotated by `tilt`, its top face through `top`.
  void slab(Vec3 top, Vec3 size, Quat tilt = {}) {
    SceneObject* o = rt.activeScene()->addRoot(std::make_unique<SceneObject>("Ground"));
    o->setLocalPosition(top - tilt * Vec3{0, size.y / 2, 0});
    o->setLocalRotation(tilt);
    o->add<RigidBody>()->kind = "static";
    o->add<BoxShape>()->size = size;
    for (auto& c : o->components()) c->awake();
  }
  // Tiles of 100 m: Bullet's ray test against one very long box loses precision and a wheel ray
  // can miss it.
  void flat() {
    for (float z = -2000; z < 2000; z += 100) slab({0, 0, z + 50}, {60, 1, 100});
  }
  void place(Vec3 p, Quat q = {}) {
    vehicle->teleport(p, q);
    drive(0, 0, 0, 1.0);  // settle on the suspension
  }
  void drive(float throttle, float brake, float steer, double seconds,
             const std::function<bool()>& until = nullptr) {
    rt.input().setVehicle({throttle, brake, steer});
    for (long i = 0; i < std::lround(seconds / kFrame); ++i) {
      if (until && until()) return;
      if (each) each();
      rt.frame(kFrame);
      t += kFrame;
    }
  }
  Vec3 position() const { return object->position(); }

  static TypeRegistry& makeRegistry() {
    static TypeRegistry r = [] {
      TypeRegistry reg;
      registerBuiltins(reg);
      registerPhysicsTypes(reg);
      return reg;
    }();
    return r;
  }

  TempDir dir;
  Runtime rt;
  SceneObject* object = nullptr;
  Vehicle* vehicle = nullptr;
  RigidBody* body = nullptr;
  std::function<void()> each;
  double t = 0;
};

struct Handling {
  std::string name;
  float mass = 0;
  double to50 = 0;        // s
  float topSpeed = 0;     // km/h
  float slope = 0;        // degrees
  float braking = 0;      // m from 50 km/h
  double mud = 0;         // s over 40 m of mud
  double paintedMud = 0;  // s over 80 m of painted mud in a curve, from a standstill
  float jump = 0;         // m in the air off the ramp
  float lean = 0;         // degrees at most in a hard turn at 60 km/h
};

double timeTo50(const Build& v) {
  Course c(v);
  c.flat();
  c.place({0, 1, -1800});
  double start = c.t;
  c.drive(1, 0, 0, 30, [&] { return c.vehicle->forwardSpeed() >= k50; });
  return c.t - start;
}

float topSpeed(const Build& v) {
  Course c(v);
  c.flat();
  c.place({0, 1, -1800});
  float top = 0;
  c.each = [&] { top = std::fmax(top, c.vehicle->forwardSpeed()); };
  c.drive(1, 0, 0, 40);
  return top * 3.6f;
}

bool climbs(const Build& v, float degrees) {
  Course c(v);
  Quat tilt = Quat::axisAngle(Vec3::right(), -degrees);
  if ((tilt * Vec3::forward()).y < 0) tilt = Quat::axisAngle(Vec3::right(), degrees);
  c.slab({0, 0, 0}, {60, 1, 200}, tilt);
  Vec3 start = tilt * Vec3{0, 1.2f, -70};
  c.place(start, tilt);
  c.drive(1, 0, 0, 12);
  // 30 m up the slope from a standstill.
  return dot(c.position() - start, tilt * Vec3::forward()) > 30;
}

float steepestSlope(const Build& v) {
  float lo = 0, hi = 50;  // degrees: lo is climbed, hi is not
  for (int i = 0; i < 7; ++i) {
    float mid = (lo + hi) / 2;
    (climbs(v, mid) ? lo : hi) = mid;
  }
  return lo;
}

float brakingFrom50(const Build& v) {
  Course c(v);
  c.flat();
  c.place({0, 1, -1800});
  c.drive(1, 0, 0, 30, [&] { return c.vehicle->forwardSpeed() >= k50; });
  Vec3 from = c.position();
  c.drive(0, 1, 0, 20, [&] { return c.vehicle->forwardSpeed() < 0.3f; });
  return distance(from, c.position());
}

// Mud: 40 m where the ground holds the wheels back (rolling resistance of 0.3 g and a drag that
// grows with speed), entered from a standstill 5 m before it.
double mudTime(const Build& v) {
  Course c(v);
  c.flat();
  c.place({0, 1, -1800});
  const float mass = c.body->mass;
  double in = -1, out = -1;
  c.each = [&] {
    float z = c.position().z + 1800;
    if (z > 5 && in < 0) in = c.t;
    if (z > 45 && out < 0) out = c.t;
    if (z > 5 && z < 45) {
      Vec3 vel = c.body->velocity();
      float s = std::sqrt(vel.x * vel.x + vel.z * vel.z);
      if (s > 0.05f) c.body->addForce(vel * (-(0.3f * 9.81f * mass + 120 * s * mass / 1000) / s));
    }
  };
  c.drive(1, 0, 0, 60, [&] { return out >= 0; });
  return out >= 0 && in >= 0 ? out - in : 999;
}

// Painted mud: 80 m of path from a standstill on the fixture's mud stripe, steering a wide
// curve, so the tyres must hold the vehicle sideways as well as push it; the ground's grip,
// rolling resistance and drag, and the tyres' own grip on mud, act as in a level.
double paintedMudTime(const Build& v) {
  Course c(v, true);
  c.place({0, 1, 0});  // the middle of the mud stripe, 150 m from its edges
  Vec3 last = c.position();
  double path = 0, start = c.t;
  c.each = [&] {
    path += distance(last, c.position());
    last = c.position();
  };
  c.drive(1, 0, 0.35f, 60, [&] { return path >= 80; });
  return path >= 80 ? c.t - start : 999;
}

// A 12 degree kicker 6 m long met at 60 km/h; the distance from where the last wheel leaves it
// to where the first wheel touches down.
float jumpLength(const Build& v) {
  Course c(v);
  c.flat();
  Quat tilt = Quat::axisAngle(Vec3::right(), -12);
  if ((tilt * Vec3::forward()).y < 0) tilt = Quat::axisAngle(Vec3::right(), 12);
  const float half = 3;
  Vec3 lipTop = tilt * Vec3{0, 0, half};
  const float at = -1000;
  c.slab({0, lipTop.y, at}, {8, 1, 2 * half}, tilt);
  c.place({0, 1, at - 150});
  bool airborne = false;
  float takeoff = 0, landing = -1;
  c.each = [&] {
    bool any = false;
    for (int i = 0; i < 4; ++i) any |= c.vehicle->wheelOnGround(i);
    float z = c.position().z - at;
    // Everyone meets the ramp at 60 km/h: the difference is the vehicle, not its run-up.
    c.rt.input().setVehicle({c.vehicle->forwardSpeed() < 60 / 3.6f ? 1.0f : 0.0f, 0, 0});
    if (!airborne && !any && z > 0) {
      airborne = true;
      takeoff = z;
    } else if (airborne && any && landing < 0) {
      landing = z;
    }
  };
  c.drive(1, 0, 0, 20, [&] { return landing >= 0; });
  return landing >= 0 ? landing - takeoff : 0;
}

// Full lock at 60 km/h for 2 s: the largest lean of the body from upright.
float leanInTurn(const Build& v) {
  Course c(v);
  c.flat();
  c.place({0, 1, -1800});
  c.drive(1, 0, 0, 30, [&] { return c.vehicle->forwardSpeed() >= 60 / 3.6f; });
  float lean = 0;
  c.each = [&] {
    lean = std::fmax(lean, std::acos(std::fmin(1.0f, c.object->up().y)) / kDegToRad);
  };
  c.drive(0.3f, 0, 1, 2);
  return lean;
}

Handling measure(const Build& b, const std::string& name) {
  Handling x;
  x.name = name;
  for (const json& c : b.truck["components"])
    if (c["type"] == "RigidBody") x.mass = c["mass"];
  x.to50 = timeTo50(b);
  x.topSpeed = topSpeed(b);
  x.slope = steepestSlope(b);
  x.braking = brakingFrom50(b);
  x.mud = mudTime(b);
  x.paintedMud = paintedMudTime(b);
  x.jump = jumpLength(b);
  x.lean = leanInTurn(b);
  return x;
}

void printTable(const std::vector<Handling>& h) {
  std::printf(
      "\n| vehicle | mass kg | 0-50 km/h s | top km/h | steepest climb deg | braking from 50 m | "
      "40 m mud s | 80 m painted mud curve s | jump m | lean in turn deg |\n"
      "|---|---|---|---|---|---|---|---|---|---|\n");
  for (const Handling& x : h)
    std::printf("| %s | %.0f | %.2f | %.1f | %.1f | %.1f | %.2f | %.2f | %.1f | %.1f |\n",
                x.name.c_str(), x.mass, x.to50, x.topSpeed, x.slope, x.braking, x.mud, x.paintedMud,
                x.jump, x.lean);
}

// Every offered upgrade at `step`.
UpgradeSteps allAt(int vehicle, int step) {
  UpgradeSteps s{};
  for (int k = 0; k < game::kUpgradeKinds; ++k)
    if (game::upgradeOffered(vehicle, k)) s[static_cast<size_t>(k)] = step;
  return s;
}

TEST(Handling, TheFourVehiclesDifferTheWayTheirPricesSay) {
  std::vector<json> vehicles = gameVehicles();
  ASSERT_EQ(vehicles.size(), 4u);
  const char* names[] = {"Scout", "Ranger", "Hauler", "Titan"};
  std::vector<Handling> h;
  for (size_t i = 0; i < vehicles.size(); ++i)
    h.push_back(measure({vehicles[i], static_cast<int>(i), {}}, names[i]));
  printTable(h);
  const Handling &scout = h[0], &ranger = h[1], &hauler = h[2], &titan = h[3];
  for (const Handling* other : {&ranger, &hauler, &titan}) {
    SCOPED_TRACE(other->name);
    // The cheapest is the slowest and the steadiest.
    EXPECT_LT(scout.topSpeed, other->topSpeed);
    EXPECT_GT(scout.to50, other->to50);
  }
  EXPECT_LT(scout.lean, ranger.lean);
  for (const Handling* other : {&scout, &ranger, &hauler}) {
    SCOPED_TRACE(other->name);
    // The dearest is the fastest and the strongest in mud and on climbs.
    EXPECT_GT(titan.topSpeed, other->topSpeed);
    EXPECT_LT(titan.mud, other->mud);
    EXPECT_GE(titan.slope, other->slope);
  }
  for (const Handling* other : {&scout, &hauler, &titan}) {
    SCOPED_TRACE(other->name);
    // The light one flies farthest and leans the most.
    EXPECT_LT(ranger.mass, other->mass);
    EXPECT_GT(ranger.jump, other->jump);
    EXPECT_GT(ranger.lean, other->lean);
  }
  // The lifted truck out-climbs the two cheaper ones, and its mud tyres take it through painted
  // mud ahead of the Titan's road tyres.
  EXPECT_GT(hauler.slope, scout.slope);
  EXPECT_GT(hauler.slope, ranger.slope);
  EXPECT_LT(hauler.paintedMud, titan.paintedMud);
}

// Each vehicle with every upgrade it offers at step 0 to 3 (a row per step). Each step pulls
// harder and grips better: quicker to 50 km/h, no worse on climbs or in mud.
TEST(Handling, EachUpgradeStepPullsAndGripsMore) {
  std::vector<json> vehicles = gameVehicles();
  ASSERT_EQ(vehicles.size(), static_cast<size_t>(game::kVehicleCount));
  std::vector<Handling> rows;
  for (int i = 0; i < game::kVehicleCount; ++i) {
    const std::string name(game::kVehicles[static_cast<size_t>(i)].name);
    std::vector<Handling> steps;
    for (int s = 0; s <= game::kUpgradeSteps; ++s)
      steps.push_back(measure({vehicles[static_cast<size_t>(i)], i, allAt(i, s)},
                              name + " step " + std::to_string(s)));
    for (size_t s = 1; s < steps.size(); ++s) {
      SCOPED_TRACE(steps[s].name);
      EXPECT_LT(steps[s].to50, steps[s - 1].to50);
      EXPECT_GE(steps[s].slope, steps[s - 1].slope);
      EXPECT_LE(steps[s].mud, steps[s - 1].mud);
      EXPECT_LE(steps[s].paintedMud, steps[s - 1].paintedMud);
    }
    rows.insert(rows.end(), steps.begin(), steps.end());
  }
  printTable(rows);
}

// What each kind does alone: every vehicle with one upgrade at step 1 to 3, the others stock.
// Printed for tuning; the engine alone always pulls harder.
TEST(Handling, EachUpgradeKindAloneAtEachStep) {
  std::vector<json> vehicles = gameVehicles();
  ASSERT_EQ(vehicles.size(), static_cast<size_t>(game::kVehicleCount));
  std::vector<Handling> rows;
  for (int i = 0; i < game::kVehicleCount; ++i) {
    const std::string name(game::kVehicles[static_cast<size_t>(i)].name);
    const json& truck = vehicles[static_cast<size_t>(i)];
    const double stockTo50 = timeTo50({truck, i, {}});
    for (int k = 0; k < game::kUpgradeKinds; ++k) {
      if (!game::upgradeOffered(i, k)) continue;
      for (int s = 1; s <= game::kUpgradeSteps; ++s) {
        UpgradeSteps steps{};
        steps[static_cast<size_t>(k)] = s;
        rows.push_back(measure({truck, i, steps},
                               name + " " +
                                   std::string(game::kUpgradeNames[static_cast<size_t>(k)]) + " " +
                                   std::to_string(s)));
        if (k == static_cast<int>(game::Upgrade::Engine)) {
          EXPECT_LT(rows.back().to50, stockTo50) << rows.back().name;
        }
      }
    }
  }
  printTable(rows);
}

}  // namespace
}  // namespace vorn::test
