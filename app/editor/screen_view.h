// How the editor screen looks at the level and what the pointer points at: the camera (from
// straight above, or as the level camera sees it from behind the start), panned and zoomed by
// the player, and the ground under a screen point (a ray against the heights).
#pragma once

#include <functional>
#include <optional>

#include "engine/base/math.h"

namespace vorn {

struct EditorView {
  enum class Mode { Top, Level };
  Mode mode = Mode::Top;
  Vec2 centre;             // the ground point looked at (x, z)
  float centreY = 0;       // its height
  float distance = 200;    // metres from the camera to the centre
  float pitch = 89.5f;     // degrees down from the horizon
  float yaw = 0;           // heading, degrees (0 = +Z)
  float fieldOfView = 60;  // vertical, degrees

  // Over the whole ground (`width` along X, `length` along Z), seen from above, its long side
  // across the screen.
  static EditorView top(float width, float length);
  // As the level camera sees the start: behind and above it, looking along its heading.
  static EditorView level(Vec2 start, float startY, float yaw);

  Quat rotation() const;
  Vec3 position() const;
  // The drag of a pointer by `pixels` (y up) on a view `viewHeight` pixels tall moves the ground
  // with it.
  void pan(Vec2 pixels, float viewHeight);
  // Closer (< 1) or farther (> 1), within 10 m and 2 km.
  void zoom(float factor);
};

struct Ray {
  Vec3 origin, direction;  // direction of unit length
};

// The ray from a camera through pixel `p` (y up) of a view `viewSize` pixels.
Ray rayThrough(Vec3 cameraPosition, Quat cameraRotation, float fieldOfView, Vec2 viewSize, Vec2 p);

// Where the ray first meets the ground given by `heightAt`, within the ground's `halfExtent`
// (x, z) around the origin; nothing when it misses (the sky, or beyond the edges). Marched in
// steps of `step` metres, then narrowed to a centimetre.
std::optional<Vec2> groundHit(const Ray& ray, const std::function<float(Vec2)>& heightAt,
                              Vec2 halfExtent, float step = 1.0f);

}  // namespace vorn
