/*
 * Turns the chosen level and vehicle numbers into object pointers and searches a level's tree for
 * tags. The result is a snapshot: a caller that keeps it, as RunHud does from its start, does not
 * follow a later change of LevelNo.
 */
#include "gameplay/run_context.h"

#include <cstddef>

#include "engine/physics/vehicle.h"
#include "engine/scene/scene_object.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "gameplay/level_route.h"
#include "garage/garage_vorn_kx.h"
#include "menus/levels_vorn_kx.h"

namespace vorn {
namespace {

SceneObject* entry(const std::vector<SceneObject*>& list, int i) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)]
                                                             : nullptr;
}

// Tests the starting object itself, then its children depth first; active state is left to
// callers.
void collect(SceneObject& o, const char* tag, std::vector<SceneObject*>& out) {
  if (o.compareTag(tag)) out.push_back(&o);
  for (std::size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), tag, out);
}

}  // namespace

RunContext currentRun(const GamePlay_Vorn_Kx* game) {
  RunContext run;
  if (!game) return run;
  run.levelNo = Levels_Vorn_Kx::LevelNo;
  run.level = entry(game->Levels, run.levelNo);
  run.vehicle = entry(game->Players, Garage_Vorn_Kx::_index);
  if (run.vehicle) run.drive = run.vehicle->getComponent<Vehicle>();
  if (run.level) run.route = run.level->getComponent<LevelRoute>();
  return run;
}

std::vector<SceneObject*> taggedBelow(SceneObject* level, const char* tag) {
  std::vector<SceneObject*> out;
  if (level) collect(*level, tag, out);
  return out;
}

}  // namespace vorn
