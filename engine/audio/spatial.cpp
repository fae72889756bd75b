/*
 * Works out a distance gain and a left/right pair from the vector between listener and source; the
 * pair does not include the gain, so the caller has to apply both.
 */
#include "engine/audio/spatial.h"

#include <algorithm>
#include <cmath>

namespace vorn {

SpatialGain spatialize(Vec3 listener, Vec3 listenerRight, Vec3 source, float nearDistance,
                       float maxDistance) {
  Vec3 d{source.x - listener.x, source.y - listener.y, source.z - listener.z};
  float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  SpatialGain g;
  nearDistance = std::max(nearDistance, 0.01f);
  maxDistance = std::max(maxDistance, nearDistance);
  g.gain = dist <= nearDistance ? 1.0f : nearDistance / dist;
  // With near 6 and max 120 the fade starts at 90; at 105 the gain is 6/105 times 15/30, about
  // 0.029.
  float fadeFrom = maxDistance * 0.75f;
  if (dist >= maxDistance)
    g.gain = 0;
  else if (dist > fadeFrom)
    g.gain *= (maxDistance - dist) / (maxDistance - fadeFrom);
  // Sideways share of the direction, softened close by so a sound at the camera stays centred.
  float side = 0;
  if (dist > 1e-4f) {
    side = (d.x * listenerRight.x + d.y * listenerRight.y + d.z * listenerRight.z) / dist;
    side *= std::min(1.0f, dist / nearDistance);
  }
  float angle = (std::clamp(side, -1.0f, 1.0f) + 1) * 0.25f * 3.14159265f;  // 0 left .. pi/2 right
  // A centred source has angle pi/4, which gives 1 on both sides; off centre, the nearer side is
  // capped at 1 below while the other falls towards 0.
  g.left = std::cos(angle) * std::sqrt(2.0f);
  g.right = std::sin(angle) * std::sqrt(2.0f);
  g.left = std::min(g.left, 1.0f);
  g.right = std::min(g.right, 1.0f);
  return g;
}

}  // namespace vorn
