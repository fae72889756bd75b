// The way through a level: a polyline from the start pose to the finish in world coordinates, with
// the speed a driver should aim for at each point (metres per second). Carried by each level's
// root object; read by the autopilot, the HUD's progress bar and the reset after a flip.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace vorn {

class LevelRoute : public Component {
 public:
  std::vector<Vec3> Points;
  std::vector<float> Speeds;  // one per point; a missing entry reads as the last one given
  // The playable ground, world [x0, z0, x1, z1]; beyond it (at the foot of the land's edge) a
  // vehicle is offered the reset at once. Empty: the whole world.
  std::vector<float> Bounds;

  // Target speed at point i (0 when the route has no speeds at all).
  float speedAt(std::size_t i) const;
  // Length of the polyline in metres.
  float length() const;
  // Whether ground position (p.x, p.z) lies within Bounds (always, without them).
  bool inBounds(Vec3 p) const;
};

}  // namespace vorn
