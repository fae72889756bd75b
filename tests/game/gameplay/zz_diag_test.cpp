/*
 * Drives one vehicle through a level with full throttle and a chosen steering value, printing its
 * position, heading, speed, coins and time scale as it goes. Nothing is asserted, so the output is
 * meant to be read. LVL, VEH, STEER and SECS in the environment choose the run.
 */
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/physics/vehicle.h"
#include "gameplay_fixture.h"
namespace vorn::testing {
TEST_F(GameplayTest, Diag) {
  int level = std::getenv("LVL") ? std::atoi(std::getenv("LVL")) : 0;
  double secs = std::getenv("SECS") ? std::atof(std::getenv("SECS")) : 20;
  float steer = std::getenv("STEER") ? std::atof(std::getenv("STEER")) : 0;
  LogCapture log;
  play(level, std::getenv("VEH") ? std::atoi(std::getenv("VEH")) : 0);
  SceneObject& t = *game().Players[Garage_Vorn_Kx::_index];
  auto* v = t.getComponent<Vehicle>();
  VehicleControls c;
  c.throttle = 1;
  c.steer = steer;
  rt().input().setVehicle(c);
  // Four samples per second: the default 20 seconds print 80 lines, from t=0.00 to t=19.75.
  for (int i = 0; i < secs * 4; ++i) {
    Vec3 p = t.position();
    Vec3 f = t.forward();
    std::printf("t=%.2f pos=(%.2f %.2f %.2f) fwd=(%.2f %.2f %.2f) v=%.2f cash=%d ts=%.1f\n",
                i / 4.0, p.x, p.y, p.z, f.x, f.y, f.z, v ? v->speed() : -1,
                store().getInt("TotalCash"), rt().clock().timeScale());
    seconds(0.25);
    if (log.contains("Bridge")) {
      std::printf("BRIDGE\n");
      log.clear();
    }
  }
}
}  // namespace vorn::testing
