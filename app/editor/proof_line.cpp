/*
 * Turns what one autopilot run left in the loaded scenes into a VehicleRun, and that into a line
 * of JSON. The RunResult decides how the run ended, while the scene objects give the vehicle's
 * position, its share of the route and the pickups switched off. Both calls therefore need the
 * gameplay scene still loaded.
 */
#include "app/editor/proof_line.h"

#include <string>

#include "app/game_session.h"
#include "engine/physics/vehicle.h"
#include "gameplay/level_route.h"
#include "gameplay/route_progress.h"

namespace vorn {
namespace {

// The custom level's root in the loaded scenes.
SceneObject* customLevelRoot(Runtime& rt) {
  // The slot counts from 0 and the object names from 1, hence the + 1.
  const std::string name = "Level" + std::to_string(GameSession::kCustomLevelSlot + 1);
  SceneObject* found = nullptr;
  for (Scene* s : rt.scenes())
    s->forEachObject([&](SceneObject& o) {
      if (!found && o.name() == name && o.getComponent<LevelRoute>()) found = &o;
    });
  return found;
}

// Takes the first active object whose Vehicle is enabled, so inactive or disabled ones are passed
// over; null when there is none.
SceneObject* playerVehicle(Runtime& rt) {
  SceneObject* found = nullptr;
  for (Scene* s : rt.scenes())
    s->forEachObject([&](SceneObject& o) {
      if (!found && o.activeInHierarchy())
        if (auto* v = o.getComponent<Vehicle>(); v && v->enabled()) found = &o;
    });
  return found;
}

// Coins are CoinN and boxes CoinBoxN below the level; a taken one is switched off.
void takenPickups(const SceneObject& level, VehicleRun& run) {
  for (const auto& c : level.children()) {
    const std::string& n = c->name();
    // By tag: the hidden stand-ins of the slot's own level (custom_slot.h) carry none.
    const bool box = c->compareTag("coinbox") && n.rfind("CoinBox", 0) == 0;
    const bool coin = c->compareTag("coin") && n.rfind("Coin", 0) == 0 && !box;
    if ((!coin && !box) || c->activeSelf()) continue;
    // "CoinBox12" loses 7 characters and gives 12, "Coin5" loses 4 and gives 5; a name with
    // anything but digits left is skipped, which keeps stoi from throwing on it.
    const std::string digits = n.substr(box ? 7 : 4);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    (box ? run.boxesTaken : run.coinsTaken).push_back(std::stoi(digits));
  }
}

}  // namespace

VehicleRun proofRun(GameSession& session, const RunResult& r) {
  VehicleRun run;
  run.vehicle = r.vehicle;
  // The order matters: a fail step of 0 or more counts as a fall even if the run also finished or
  // flipped.
  if (r.finished() && r.failStep < 0) {
    run.end = RunEnd::Finished;
    run.runMs = r.runMs;
  } else if (r.failStep >= 0) {
    run.end = RunEnd::Fell;
  } else if (r.flipped || !r.upright) {
    run.end = RunEnd::Flipped;
  } else {
    run.end = RunEnd::Stuck;
  }
  Runtime& rt = session.runtime();
  SceneObject* level = customLevelRoot(rt);
  SceneObject* vehicle = playerVehicle(rt);
  if (vehicle) run.where = vehicle->position();
  if (level) {
    if (vehicle)
      run.routeAt =
          run.end == RunEnd::Finished
              ? 1.0f
              : placeOnRoute(level->getComponent<LevelRoute>()->Points, run.where).fraction();
    takenPickups(*level, run);
  }
  return run;
}

std::string proofLine(GameSession& session, const RunResult& result) {
  return vehicleRunToJson(proofRun(session, result));
}

}  // namespace vorn
