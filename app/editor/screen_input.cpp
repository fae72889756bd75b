// The pointer on the editor screen's ground (mouse, a finger, or a script's tap): what each tool
// does where it presses, drags and lets go. A press on the tool bar never reaches here (the UI
// takes it first).
#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/editor/screen_controller.h"
#include "engine/base/log.h"
#include "engine/scene/runtime.h"

namespace vorn {
namespace {

float distance2(Vec2 a, Vec2 b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The heading (degrees, 0 = +Z) of the route where it passes nearest `p`.
float routeHeadingNear(const LevelData& d, Vec2 p) {
  if (d.route.size() < 2) return 0;
  size_t best = 0;
  float bestD = 1e30f;
  for (size_t i = 0; i + 1 < d.route.size(); ++i) {
    float dd = distance2(d.route[i].at, p);
    if (dd < bestD) bestD = dd, best = i;
  }
  Vec2 a = d.route[best].at, b = d.route[best + 1].at;
  return std::atan2(b.x - a.x, b.y - a.y) / kDegToRad;
}

// A placed obstacle's size before the player changes it, by kind (metres).
ObstaclePiece obstacleOf(const std::string& kind, Vec2 at, float yaw) {
  ObstaclePiece o;
  o.kind = kind;
  o.at = at;
  o.yaw = yaw;
  if (kind == "rock")
    o.size = {3, 2, 3};
  else if (kind == "log")
    o.size = {9, 0.8f, 0.8f}, o.yaw = yaw + 90;
  else if (kind == "ramp")
    o.size = {6, 0.4f, 8}, o.pitch = 12;
  else if (kind == "plank")
    o.size = {4, 0.3f, 6};
  else if (kind == "crate")
    o.size = {1.2f, 1.2f, 1.2f};
  else if (kind == "barrel")
    o.size = {0.8f, 1.2f, 0.8f};
  return o;
}

}  // namespace

std::optional<Vec2> EditorScreen::groundUnder(Vec2 pixel) const {
  const Session& s = session();
  const LevelData& d = level().data();
  Vec2 size = viewSize ? viewSize() : Vec2{1280, 720};
  Ray ray = rayThrough(s.view.position(), s.view.rotation(), s.view.fieldOfView, size, pixel);
  return groundHit(
      ray, [&d](Vec2 p) { return d.heightAt(p); }, {d.width() * 0.5f, d.length() * 0.5f},
      std::max(d.spacing * 0.5f, 0.5f));
}

void EditorScreen::handlePointer() {
  Runtime* rt = Runtime::current();
  if (!rt || rt->input().touches().empty()) return;
  const std::vector<Touch>& touches = rt->input().touches();
  Session& s = session();
  // Two fingers pinch the view closer or farther, whatever the tool; the stroke under way ends.
  if (touches.size() >= 2) {
    const Touch &a = touches[0], &b = touches[1];
    float now = distance2(a.position, b.position);
    float before = distance2(a.position - a.deltaPosition, b.position - b.deltaPosition);
    if (now > 1 && before > 1) {
      s.view.zoom(before / now);
      showMarkers();
    }
    if (pressing_ && s.tool == Tool::Route && dragPoint_ >= 0) showMarkers();  // drop the preview
    pressing_ = false;
    dragPoint_ = -1;
    return;
  }
  const Touch& t = touches.front();
  switch (t.phase) {
    case TouchPhase::Began:
      if (s.tool == Tool::View) {
        pressing_ = true;
        break;
      }
      if (std::optional<Vec2> g = groundUnder(t.position)) {
        pressing_ = true;
        downAt_ = lastAt_ = *g;
        press(*g, true);
      }
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (!pressing_) break;
      if (s.tool == Tool::View) {
        s.view.pan(t.deltaPosition, viewSize ? viewSize().y : 720);
      } else if (std::optional<Vec2> g = groundUnder(t.position)) {
        press(*g, false);
      }
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (pressing_ && s.tool != Tool::View) release(groundUnder(t.position).value_or(lastAt_));
      pressing_ = false;
      break;
  }
}

void EditorScreen::TapAt(const std::string& xz) {
  std::istringstream in(xz);
  Vec2 g;
  if (!(in >> g.x >> g.y)) {
    Log::warning("EditorScreen.TapAt: expected \"X Z\" in ground metres, found \"" + xz + "\"");
    return;
  }
  downAt_ = lastAt_ = g;
  press(g, true);
  release(g);
}

void EditorScreen::press(Vec2 g, bool first) {
  Session& s = session();
  EditLevel& level = this->level();
  const LevelData& d = level.data();
  const Brush brush{g, s.brushRadius, s.brushStrength};
  // Strokes act again once the pointer has moved half a brush: one undo step each.
  const bool moved = distance2(g, lastAt_) >= s.brushRadius * 0.5f;
  switch (s.tool) {
    case Tool::View:
      break;
    case Tool::Sculpt:
      if (!first && !moved) break;
      lastAt_ = g;
      report(level.sculpt(s.sculpt, brush), "Sculpted");
      break;
    case Tool::Paint:
      if (!first && !moved) break;
      lastAt_ = g;
      report(level.paint(s.surface, brush), std::string("Painted ") + paintName(s.surface));
      break;
    case Tool::Route:
      if (first) {
        // A press near a point picks it up; elsewhere it adds one at the route's end.
        const float reach = std::max(3.0f, s.view.distance * 0.03f);
        dragPoint_ = -1;
        float best = reach;
        for (size_t i = 0; i < d.route.size(); ++i)
          if (float dd = distance2(d.route[i].at, g); dd <= best)
            best = dd, dragPoint_ = static_cast<int>(i);
        if (dragPoint_ < 0) {
          report(level.addRoutePoint(g, s.routeSpeed), "Route point added");
          dragPoint_ = -2;  // added: a drag does not move it
        }
      } else if (dragPoint_ >= 0) {
        // The point's marker follows the pointer; the route changes once, when it is let go.
        dragMarker(g);
      }
      lastAt_ = g;
      break;
    case Tool::Place:
      if (!first) break;
      if (s.place == "erase")
        erase(g);
      else if (s.place == "start")
        report(level.placeStart(g, routeHeadingNear(d, g)), "Start placed");
      else if (s.place == "finish")
        report(level.placeFinish(g, routeHeadingNear(d, g), d.finish.width), "Finish placed");
      else if (s.place == "coin")
        report(level.addCoin(g), "Coin placed");
      else if (s.place == "box")
        report(level.addBox(g), "Coin box placed");
      else if (s.place == "bridge")
        report(level.addBridge({g, routeHeadingNear(d, g), 20, 8}), "Bridge placed");
      else if (s.place == "water")
        report(level.addWater({g, {24, 24}, d.heightAt(g) + 0.4f}), "Water placed");
      else
        report(level.addObstacle(obstacleOf(s.place, g, routeHeadingNear(d, g))),
               "Placed a " + s.place);
      break;
    case Tool::Scatter:
      lastAt_ = g;
      break;
  }
}

// The piece or route point nearest the tap, within reach of it, goes.
void EditorScreen::erase(Vec2 g) {
  EditLevel& level = this->level();
  const LevelData& d = level.data();
  const float reach = std::max(4.0f, session().view.distance * 0.03f);
  float best = reach;
  std::optional<PieceKind> kind;
  int index = -1;
  auto consider = [&](std::optional<PieceKind> k, int i, Vec2 at) {
    if (float dd = distance2(at, g); dd <= best) best = dd, kind = k, index = i;
  };
  auto all = [&](PieceKind k, const auto& list, auto where) {
    for (size_t i = 0; i < list.size(); ++i) consider(k, static_cast<int>(i), where(list[i]));
  };
  all(PieceKind::Coin, d.coins, [](const Pickup& p) { return p.at; });
  all(PieceKind::Box, d.boxes, [](const Pickup& p) { return p.at; });
  all(PieceKind::Obstacle, d.obstacles, [](const ObstaclePiece& o) { return o.at; });
  all(PieceKind::Bridge, d.bridges, [](const BridgePiece& b) { return b.at; });
  all(PieceKind::Water, d.water, [](const WaterPiece& w) { return w.at; });
  all(PieceKind::Scenery, d.scenery, [](const SceneryArea& a) {
    return Vec2{(a.from.x + a.to.x) * 0.5f, (a.from.y + a.to.y) * 0.5f};
  });
  for (size_t i = 0; i < d.route.size(); ++i)
    consider(std::nullopt, static_cast<int>(i), d.route[i].at);
  if (index < 0) {
    session().status = "Nothing to erase there";
    refreshLabels();
  } else if (kind) {
    report(level.removePiece(*kind, index), "Erased");
  } else {
    report(level.deleteRoutePoint(index), "Route point erased");
  }
}

void EditorScreen::release(Vec2 g) {
  Session& s = session();
  EditLevel& level = this->level();
  if (s.tool == Tool::Route && dragPoint_ >= 0) {
    if (distance2(g, downAt_) > 0.5f)
      report(level.moveRoutePoint(dragPoint_, g), "Route point moved");
    dragPoint_ = -1;
  } else if (s.tool == Tool::Scatter) {
    Vec2 a = downAt_, b = g;
    // A tap scatters over a square around it; a drag over the rectangle it spans.
    if (std::fabs(a.x - b.x) < 4 || std::fabs(a.y - b.y) < 4)
      a = {g.x - 20, g.y - 20}, b = {g.x + 20, g.y + 20};
    SceneryArea area;
    area.kind = s.scenery;
    area.from = {std::min(a.x, b.x), std::min(a.y, b.y)};
    area.to = {std::max(a.x, b.x), std::max(a.y, b.y)};
    float m2 = (area.to.x - area.from.x) * (area.to.y - area.from.y);
    area.count = std::clamp(static_cast<int>(m2 / 120), 4, 200);
    area.seed = static_cast<int>(level.revision() % 1000) + 1;
    report(level.scatter(area), "Scattered " + std::to_string(area.count) + " " + s.scenery);
  }
}

}  // namespace vorn
