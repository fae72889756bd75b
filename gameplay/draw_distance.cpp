/*
 * Scales the far planes of the vehicles' cameras by the stored quality. Start gathers the cameras
 * with their scene values, and a change of quality multiplies those saved values, not the current
 * ones, so repeated switching never compounds the shares.
 */
#include "gameplay/draw_distance.h"

#include <functional>

#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/scene/components/camera.h"
#include "engine/scene/scene_object.h"
#include "gameplay/gameplay_vorn_kx.h"

namespace vorn {

float DrawDistance::shareFor(int quality) {
  switch (quality) {
    case 1:
      return 0.5f;
    case 2:
      return 0.25f;
    default:
      return 1.0f;
  }
}

void DrawDistance::start() {
  if (!game) return;
  std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
    if (auto* c = o.getComponent<Camera>()) cameras_.push_back({c, c->farPlane});
    for (std::size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i));
  };
  // The vehicles' cameras; a level's ending view keeps its own.
  for (SceneObject* v : game->Players)
    if (v) collect(*v);
  update();
}

void DrawDistance::update() {
  const int quality = hasPrefs() ? prefs().getInt(keys::GraphicsQuality) : 0;
  // applied_ begins at 0, whose share is 1, so at that quality the scene's planes need no write.
  if (quality == applied_) return;
  applied_ = quality;
  for (const Seen& s : cameras_) s.camera->farPlane = s.farPlane * shareFor(quality);
}

}  // namespace vorn
