// The editor screen's drawing of the level: the ground from the edited heights with its painted
// picture, the sky of its look, and markers for the route and every piece (and, after a check,
// where runs came to grief and the pickups no run took).
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "app/editor/editor_session.h"
#include "app/editor/screen_controller.h"
#include "content/editor/biomes.h"
#include "content/editor/proof.h"
#include "engine/scene/assets.h"
#include "engine/scene/components/camera.h"
#include "engine/scene/components/renderer.h"
#include "engine/scene/scene_object.h"

namespace vorn {
namespace {

enum MarkerKind : size_t {
  MarkStart,
  MarkFinish,
  MarkRoute,
  MarkCoin,
  MarkBox,
  MarkObstacle,
  MarkBridge,
  MarkWater,
  MarkScenery,
  MarkTrouble,
  MarkMissed,
};

}  // namespace

void EditorScreen::showGround() {
  const LevelData& d = level().data();
  if (GroundMesh) {
    GroundMesh->shape = "terrain";
    GroundMesh->size = {d.width(), 1, d.length()};
    GroundMesh->textureSpan = 0;
    std::vector<float>& p = GroundMesh->params;
    p.assign({static_cast<float>(d.columns), static_cast<float>(d.rows)});
    p.insert(p.end(), d.heights.begin(), d.heights.end());
    GroundMesh->changed();
  }
  if (GroundPaint) {
    // One pixel a sample, row 0 the -Z edge, as a level's surface map is laid over its ground;
    // shaded by the slope as a low sun from the south-west lights it, so that what is sculpted
    // shows from straight above too.
    const int cols = d.columns, rows = d.rows;
    auto h = [&](int x, int y) {
      x = std::clamp(x, 0, cols - 1), y = std::clamp(y, 0, rows - 1);
      return d.heights[static_cast<size_t>(y) * cols + x];
    };
    const Vec3 sun = normalize({-0.6f, 1.0f, -0.4f});
    auto px = std::make_shared<std::vector<uint8_t>>(d.surfaces.size() * 4);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < cols; ++x) {
        const size_t i = static_cast<size_t>(y) * cols + x;
        Vec3 n = normalize({h(x - 1, y) - h(x + 1, y), 2 * d.spacing, h(x, y - 1) - h(x, y + 1)});
        float shade = std::clamp(0.35f + 0.65f * dot(n, sun) / sun.y, 0.3f, 1.25f);
        const std::array<int, 3>& c = surfaceDrive(d.surfaces[i]).paint;
        for (size_t k = 0; k < 3; ++k)
          (*px)[i * 4 + k] = static_cast<uint8_t>(std::clamp(c[k] * shade, 0.0f, 255.0f));
        (*px)[i * 4 + 3] = 255;
      }
    GroundPaint->pixels = std::move(px);
    GroundPaint->pixelWidth = cols;
    GroundPaint->pixelHeight = rows;
    GroundPaint->changed();
  }
}

void EditorScreen::showLook() {
  if (!EditorSky) return;
  // The look's sky with a tenth of its fog: the editor looks from much farther off than a run.
  const BiomeLook& l = biomeLook(level().data().biome);
  EditorSky->color = {l.sky[0] / 255.0f, l.sky[1] / 255.0f, l.sky[2] / 255.0f, 1};
  EditorSky->fogDensity = static_cast<float>(l.fog * 0.1);
}

void EditorScreen::dragMarker(Vec2 at) {
  // The route's markers follow the start's and the finish's (see showMarkers).
  const size_t i = 2 + static_cast<size_t>(dragPoint_);
  if (!Markers || dragPoint_ < 0 || i >= markersUsed_) return;
  SceneObject* o = Markers->child(i);
  const Vec3 size = o->localScale();
  o->setLocalPosition({at.x, level().data().heightAt(at) + size.y * 0.5f, at.y});
}

SceneObject* EditorScreen::marker(size_t i) {
  while (Markers->childCount() <= i) {
    SceneObject* o = Markers->addChild(std::make_unique<SceneObject>("Marker"));
    o->add<Renderer>();
  }
  return Markers->child(i);
}

void EditorScreen::showMarkers() {
  if (!Markers || !MarkerMesh) return;
  const Session& s = session();
  const LevelData& d = level().data();
  size_t used = 0;
  // A box of `size` standing on the ground at `at` (its foot `lift` metres up), turned `yaw`.
  auto put = [&](MarkerKind kind, Vec2 at, Vec3 size, float yaw = 0, float lift = 0,
                 Mesh* mesh = nullptr) {
    SceneObject* o = marker(used++);
    o->setActive(true);
    auto* r = o->getComponent<Renderer>();
    r->mesh = mesh ? mesh : MarkerMesh;
    Material* m = kind < MarkerMaterials.size() ? MarkerMaterials[kind] : nullptr;
    r->materials = {m, m};  // a cylinder's caps are its second part
    o->setLocalScale(size);
    o->setLocalRotation(Quat::euler({0, yaw, 0}));
    o->setLocalPosition({at.x, d.heightAt(at) + lift + size.y * 0.5f, at.y});
  };
  // Markers grow with the view's distance (the route's come third: dragMarker relies on it), so
  // that they stay visible from high above.
  const float k = std::clamp(s.view.distance / 50.0f, 1.0f, 14.0f);
  put(MarkStart, d.start.at, {2.2f * k, 0.6f * k, 4.4f * k}, d.start.yaw);
  put(MarkFinish, d.finish.at, {d.finish.width, 4 * k, 1.2f * k}, d.finish.yaw);
  for (const RoutePoint& p : d.route)
    put(MarkRoute, p.at, {0.9f * k, (0.8f + p.speed * 0.08f) * k, 0.9f * k});
  for (const Pickup& c : d.coins)
    put(MarkCoin, c.at, {1.2f * k, 0.2f * k, 1.2f * k}, 0, c.lift, CoinMesh);
  for (const Pickup& b : d.boxes)
    put(MarkBox, b.at, {1.2f * k, 1.2f * k, 1.2f * k}, 0, b.lift - 0.6f);
  for (const ObstaclePiece& o : d.obstacles) put(MarkObstacle, o.at, o.size, o.yaw, o.lift);
  for (const BridgePiece& b : d.bridges) put(MarkBridge, b.at, {b.width, 0.6f, b.length}, b.yaw);
  for (const WaterPiece& w : d.water) {
    SceneObject* o = marker(used);
    put(MarkWater, w.at, {w.size.x, 0.2f, w.size.y});
    o->setLocalPosition({w.at.x, w.level, w.at.y});
  }
  for (const SceneryArea& a : d.scenery) {
    Vec2 mid{(a.from.x + a.to.x) * 0.5f, (a.from.y + a.to.y) * 0.5f};
    put(MarkScenery, mid, {std::fabs(a.to.x - a.from.x), 0.3f, std::fabs(a.to.y - a.from.y)});
  }
  // After a check of this very level: where each run that did not finish ended, and the pickups
  // no run took, as tall posts.
  if (const ProofResult* proof = editor() ? editor()->proof() : nullptr) {
    for (const VehicleRun& r : proof->runs)
      if (r.end != RunEnd::Finished && r.end != RunEnd::Failed)
        put(MarkTrouble, {r.where.x, r.where.z}, {1.5f * k, 8 * k, 1.5f * k});
    for (int i : proof->coinsMissed)
      if (i >= 0 && static_cast<size_t>(i) < d.coins.size())
        put(MarkMissed, d.coins[static_cast<size_t>(i)].at, {0.8f * k, 6 * k, 0.8f * k});
    for (int i : proof->boxesMissed)
      if (i >= 0 && static_cast<size_t>(i) < d.boxes.size())
        put(MarkMissed, d.boxes[static_cast<size_t>(i)].at, {0.8f * k, 6 * k, 0.8f * k});
  }
  for (size_t i = used; i < markersUsed_; ++i) Markers->child(i)->setActive(false);
  markersUsed_ = used;
}

}  // namespace vorn
