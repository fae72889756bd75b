// The ghost of a best run: a translucent look-alike of the player's vehicle (its renderers only:
// no body, no triggers, nothing that touches the run) that drives the recorded track alongside.
#pragma once

#include <string>

namespace vorn {

class Scene;
class SceneObject;

// A new root object of `scene` drawn like `vehicle` at `alpha` opacity, hidden until posed.
SceneObject* makeGhost(Scene& scene, const SceneObject& vehicle, float alpha);

// "best-level-3.replay" for level index 2: the fastest finished run of a level.
std::string bestRunFileName(int level);

}  // namespace vorn
