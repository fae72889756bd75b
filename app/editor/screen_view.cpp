#include "app/editor/screen_view.h"

#include <algorithm>
#include <cmath>

namespace vorn {

EditorView EditorView::top(float width, float length) {
  EditorView v;
  v.mode = Mode::Top;
  // The long side across the screen (a wide window, a phone held sideways): a level that runs
  // along +Z then reads from the start on the left to the finish on the right.
  float across = width, up = length;
  if (length > width) {
    v.yaw = -90;
    across = length, up = width;
  }
  float halfUp = std::max(up * 0.5f, across * 0.5f * 9.0f / 16.0f) * 1.15f;
  v.distance = std::clamp(halfUp / std::tan(v.fieldOfView * 0.5f * kDegToRad), 10.0f, 2000.0f);
  return v;
}

EditorView EditorView::level(Vec2 start, float startY, float yaw) {
  EditorView v;
  v.mode = Mode::Level;
  v.pitch = 14;
  v.yaw = yaw;
  v.distance = 22;
  // Looking at a point a little ahead of the start, as the chase camera does when a run begins.
  float s = std::sin(yaw * kDegToRad), c = std::cos(yaw * kDegToRad);
  v.centre = {start.x + s * 6, start.y + c * 6};
  v.centreY = startY + 1;
  return v;
}

Quat EditorView::rotation() const {
  return Quat::euler({pitch, yaw, 0});
}

Vec3 EditorView::position() const {
  return Vec3{centre.x, centreY, centre.y} - rotation() * Vec3::forward() * distance;
}

void EditorView::pan(Vec2 pixels, float viewHeight) {
  if (viewHeight <= 0) return;
  // Metres per pixel at the centre's distance; the ground follows the pointer.
  float perPixel = 2 * distance * std::tan(fieldOfView * 0.5f * kDegToRad) / viewHeight;
  float s = std::sin(yaw * kDegToRad), c = std::cos(yaw * kDegToRad);
  Vec2 right{c, -s}, ahead{s, c};
  // From above a drag up moves the ground up the screen; in the level's view, away.
  float along = mode == Mode::Top ? 1.0f : 1.0f / std::max(std::sin(pitch * kDegToRad), 0.25f);
  centre.x -= (right.x * pixels.x + ahead.x * pixels.y * along) * perPixel;
  centre.y -= (right.y * pixels.x + ahead.y * pixels.y * along) * perPixel;
}

void EditorView::zoom(float factor) {
  if (factor > 0) distance = std::clamp(distance * factor, 10.0f, 2000.0f);
}

Ray rayThrough(Vec3 cameraPosition, Quat cameraRotation, float fieldOfView, Vec2 viewSize, Vec2 p) {
  float w = std::max(viewSize.x, 1.0f), h = std::max(viewSize.y, 1.0f);
  float tanY = std::tan(fieldOfView * 0.5f * kDegToRad), tanX = tanY * w / h;
  Vec3 local{(2 * p.x / w - 1) * tanX, (2 * p.y / h - 1) * tanY, 1};
  return {cameraPosition, normalize(cameraRotation * local)};
}

std::optional<Vec2> groundHit(const Ray& ray, const std::function<float(Vec2)>& heightAt,
                              Vec2 halfExtent, float step) {
  auto inside = [&](Vec3 p) {
    return std::fabs(p.x) <= halfExtent.x && std::fabs(p.z) <= halfExtent.y;
  };
  auto below = [&](Vec3 p) { return p.y <= heightAt({p.x, p.z}); };
  step = std::max(step, 0.05f);
  // Far enough to cross the largest ground from any view the editor allows.
  const float reach = 2.5f * (2000 + halfExtent.x + halfExtent.y);
  for (float t = step; t <= reach; t += step) {
    Vec3 p = ray.origin + ray.direction * t;
    if (inside(p) && below(p)) {
      float lo = t - step, hi = t;
      while (hi - lo > 0.01f) {
        float mid = (lo + hi) * 0.5f;
        (below(ray.origin + ray.direction * mid) ? hi : lo) = mid;
      }
      Vec3 hit = ray.origin + ray.direction * hi;
      return Vec2{hit.x, hit.z};
    }
    // Going up and above every height the ground may have: nothing more to meet.
    if (ray.direction.y >= 0 && p.y > 5000) break;
  }
  return std::nullopt;
}

}  // namespace vorn
