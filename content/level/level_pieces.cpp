// Building a level's scene objects (see level_pieces.h).
#include "content/level/level_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vorn {
namespace {

using json = nlohmann::json;

constexpr float kStartHeight = 1.0f;  // vehicle origin above the ground at the start pose
constexpr float kFallDepth = 14.0f;   // the level's fall zone lies this far below its lowest ground
constexpr float kSurfaceTile = 6.0f;  // metres each surface picture covers on the ground

float r4(float v) {
  return std::round(v * 10000.0f) / 10000.0f;
}
json vec(Vec3 v) {
  return json::array({r4(v.x), r4(v.y), r4(v.z)});
}
json vec(float x, float y, float z) {
  return vec(Vec3{x, y, z});
}
json color(Color c) {
  return json::array({c.r, c.g, c.b});
}

// Ground directions of a yaw (degrees): ahead along +Z at 0, right along +X.
Vec2 ahead(float yaw) {
  float y = yaw * kDegToRad;
  return {std::sin(y), std::cos(y)};
}
Vec2 rightOf(float yaw) {
  float y = yaw * kDegToRad;
  return {std::cos(y), -std::sin(y)};
}
Vec2 scaled(Vec2 v, float s) {
  return {v.x * s, v.y * s};
}
float length(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a, ap = p - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
  return length(p - (a + scaled(ab, t)));
}

json renderer(const char* mesh, const char* material) {
  return {{"type", "Renderer"}, {"mesh", mesh}, {"materials", json::array({material})}};
}
json part(const std::string& name, Vec3 pos, Vec3 scale, const char* mesh, const char* material) {
  return {{"name", name},
          {"position", vec(pos)},
          {"scale", vec(scale)},
          {"components", json::array({renderer(mesh, material)})}};
}

// Scenery stands still all level long: its shadows are baked into the ground.
json staticPart(const std::string& name, Vec3 pos, Vec3 scale, const char* mesh,
                const char* material) {
  json p = part(name, pos, scale, mesh, material);
  p["components"][0]["static"] = true;
  return p;
}

// A small deterministic generator: the same file scatters the same scenery on every machine.
struct Lcg {
  uint32_t s;
  float next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
  }
  float between(float a, float b) { return a + (b - a) * next(); }
};

struct ObstacleKind {
  const char* name;
  const char* mesh;
  const char* material;
  float mass;  // 0: static
};
constexpr ObstacleKind kObstacles[] = {
    {"rock", "Boulder", "Rock", 0},    {"log", "LogMesh", "Bark", 0},
    {"ramp", "UnitBox", "Wood", 0},    {"plank", "UnitBox", "Wood", 0},
    {"crate", "UnitBox", "Crate", 80}, {"barrel", "BarrelMesh", "Barrel", 50},
};
const ObstacleKind* obstacleKind(const std::string& k) {
  for (const ObstacleKind& o : kObstacles)
    if (k == o.name) return &o;
  return nullptr;
}

}  // namespace

LevelPieces::LevelPieces(std::string name) : name_(std::move(name)) {}

bool LevelPieces::knownObstacle(const std::string& kind) {
  return obstacleKind(kind) != nullptr;
}
bool LevelPieces::movableObstacle(const std::string& kind) {
  const ObstacleKind* k = obstacleKind(kind);
  return k && k->mass > 0;
}
const char* LevelPieces::obstacleKinds() {
  return "rock, log, ramp, plank, crate, barrel";
}
bool LevelPieces::knownScenery(const std::string& kind) {
  return kind == "tree" || kind == "pine" || kind == "snowpine" || kind == "bush" ||
         kind == "drybush" || kind == "stone";
}
const char* LevelPieces::sceneryKinds() {
  return "tree, pine, snowpine, bush, drybush, stone";
}

Vec3 LevelPieces::onGround(Vec2 p, float lift) const {
  float h = ground_->heightAt(p);
  for (const Deck& d : decks_) {
    Vec2 q = p - d.centre;
    float a = q.x * d.along.x + q.y * d.along.y, b = q.x * d.along.y - q.y * d.along.x;
    if (std::fabs(a) <= d.halfLength && std::fabs(b) <= d.halfWidth) h = std::max(h, d.top);
  }
  return {p.x, h + lift, p.y};
}

void LevelPieces::terrain(const LevelGround& ground, const std::string& heightmap,
                          const std::string& surfacemap) {
  ground_ = &ground;
  std::string tex = name_ + "GroundMap", mat = name_ + "Ground";
  assets_["textures"][tex] = {{"file", surfacemap}};
  assets_["materials"][mat] = {{"color", json::array({1, 1, 1})}, {"texture", tex}};
  terrain_ = {
      {"name", "Terrain"},
      {"components",
       json::array({{{"type", "RigidBody"}, {"kind", "static"}, {"friction", 0.9}},
                    {{"type", "TerrainShape"},
                     {"image", heightmap},
                     {"spacing", r4(ground.spacing())},
                     {"heightScale", ground.height()},
                     {"textureSpan", 0}},
                    {{"type", "Renderer"}, {"materials", json::array({mat})}, {"static", true}}})}};
  terrain_["surfacemap"] = surfacemap;  // taken out again when the surfaces are known
  // Below the lowest ground: leaving the world or dropping into a gorge ends here.
  fallZone({0, ground.lowest() - kFallDepth, 0}, {ground.width() + 200, 6, ground.length() + 200});
}

void LevelPieces::surfaces(const std::vector<Surface>& s) {
  json colors = json::array(), grip = json::array(), rolling = json::array(), drag = json::array();
  for (const Surface& f : s) {
    colors.push_back(color(f.paint));
    grip.push_back(f.grip);
    rolling.push_back(f.rolling);
    drag.push_back(f.drag);
  }
  std::string map = terrain_["surfacemap"];
  terrain_.erase("surfacemap");
  // The ground blends the surfaces' pictures where the map paints them (up to six; more keep the
  // map itself stretched over the ground).
  if (!s.empty() && s.size() <= 6) {
    json& mat = assets_["materials"][name_ + "Ground"];
    json pictures = json::array();
    for (size_t i = 0; i < s.size(); ++i) {
      std::string tex = name_ + "Surface" + std::to_string(i);
      if (s[i].picture.empty())
        assets_["textures"][tex] = {{"color", color(s[i].paint)}};
      else
        assets_["textures"][tex] = {{"file", s[i].picture}};
      pictures.push_back(tex);
    }
    mat["surfaceMap"] = name_ + "GroundMap";
    mat["surfaces"] = pictures;
    mat["surfaceColors"] = colors;
    mat["tileMetres"] = kSurfaceTile;
  }
  json names = json::array();
  for (const Surface& f : s) names.push_back(f.name);
  terrain_["components"].push_back({{"type", "TerrainSurfaces"},
                                    {"image", map},
                                    {"names", names},
                                    {"colors", colors},
                                    {"grip", grip},
                                    {"rolling", rolling},
                                    {"drag", drag}});
}

void LevelPieces::look(const Look& l) {
  add({{"name", "Sun"},
       {"rotation", vec(l.sunPitch, l.sunYaw, 0)},
       {"components",
        json::array(
            {{{"type", "Light"}, {"color", color(l.sunColor)}, {"ambient", color(l.ambient)}},
             {{"type", "Sky"}, {"color", color(l.sky)}, {"fogDensity", l.fog}}})}});
}

void LevelPieces::instruction(const std::string& text) {
  add({{"name", "Hud"},
       {"components", json::array({{{"type", "Canvas"}}})},
       {"children",
        json::array(
            {{{"name", "Instruction"},
              {"components",
               json::array({{{"type", "Rect"},
                             {"anchor", json::array({0.5, 1, 0.5, 1})},
                             {"pivot", json::array({0.5, 1})},
                             {"offset", json::array({0, -150})},
                             {"size", json::array({900, 40})}},
                            {{"type", "TextLabel"}, {"text", text}, {"fontSize", 26}}})}}})}});
}

void LevelPieces::start(Vec2 at, float yaw) {
  add({{"name", "Start"},
       {"position", vec(onGround(at, kStartHeight))},
       {"rotation", vec(0, yaw, 0)}});
  keepClear_.push_back({at, 8});
}

void LevelPieces::route(const std::vector<Vec2>& points, const std::vector<float>& speeds) {
  route_ = points;
  // The heights are taken in finish(), once the bridges' decks are known: a point on a bridge
  // stands on its deck, not at the bottom of the gorge beneath.
  routeComponent_ = {{"type", "LevelRoute"}, {"Speeds", speeds}};
}

void LevelPieces::playArea(Vec2 from, Vec2 to) {
  routeComponent_["Bounds"] = json::array({r4(from.x), r4(from.y), r4(to.x), r4(to.y)});
}

void LevelPieces::medals(int silverMs, int goldMs) {
  medalsComponent_ = {{"type", "LevelMedals"}, {"SilverMs", silverMs}, {"GoldMs", goldMs}};
}

float LevelPieces::routeYawNear(Vec2 p) const {
  float best = 1e30f, yaw = 0;
  for (size_t i = 0; i + 1 < route_.size(); ++i) {
    float d = distanceToSegment(p, route_[i], route_[i + 1]);
    if (d < best) {
      best = d;
      Vec2 dir = route_[i + 1] - route_[i];
      yaw = std::atan2(dir.x, dir.y) / kDegToRad;
    }
  }
  return yaw;
}

float LevelPieces::clearanceTo(Vec2 p) const {
  float best = 1e30f;
  for (size_t i = 0; i + 1 < route_.size(); ++i)
    best = std::min(best, distanceToSegment(p, route_[i], route_[i + 1]));
  for (auto& [spot, radius] : keepClear_) best = std::min(best, length(p - spot) - radius);
  return best;
}

void LevelPieces::finishGate(Vec2 at, float yaw, float w) {
  Vec3 base = onGround(at, 0);
  add({{"name", "Finish"},
       {"tag", "Finish"},
       {"position", vec(base + Vec3{0, 2, 0})},
       {"rotation", vec(0, yaw, 0)},
       {"components", json::array({{{"type", "BoxTrigger"}, {"size", vec(w, 4, 3)}}})},
       {"children",
        json::array({part("PostL", {-w / 2 - 0.3f, 0.5f, 0}, {0.5f, 5, 0.5f}, "UnitBox", "Post"),
                     part("PostR", {w / 2 + 0.3f, 0.5f, 0}, {0.5f, 5, 0.5f}, "UnitBox", "Post"),
                     part("Banner", {0, 2.8f, 0}, {w + 1, 1, 0.2f}, "UnitBox", "Checker")})}});
  keepClear_.push_back({at, w / 2 + 3});
  // The ending view: a camera beside the finish looking back at the vehicle rolling out. The
  // level comes before the vehicles in the scene, so while it is shown it is the camera drawn.
  Vec2 side = rightOf(yaw), fwd = ahead(yaw);
  Vec2 eye2 = at + scaled(side, w / 2 + 7) + scaled(fwd, 14);
  Vec3 eye = onGround(eye2, 5);
  eye.y = std::max(eye.y, base.y + 5);
  Vec3 look = onGround(at + scaled(fwd, 3), 0);
  Vec3 d = look - eye;
  float lookYaw = std::atan2(d.x, d.z) / kDegToRad;
  float lookPitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) / kDegToRad;
  json title = {{"name", "Title"},
                {"components", json::array({{{"type", "Rect"},
                                             {"anchor", json::array({0.5, 1, 0.5, 1})},
                                             {"pivot", json::array({0.5, 1})},
                                             {"offset", json::array({0, -230})},
                                             {"size", json::array({900, 90})}},
                                            {{"type", "TextLabel"},
                                             {"text", "Finish!"},
                                             {"fontSize", 64},
                                             {"color", json::array({1, 0.85, 0.2})}}})}};
  add({{"name", "EndingView"},
       {"active", false},
       {"position", vec(eye)},
       {"rotation", vec(lookPitch, lookYaw, 0)},
       {"components", json::array({{{"type", "Camera"}, {"fieldOfView", 55}}})},
       {"children",
        json::array({{{"name", "Overlay"},
                      {"components", json::array({{{"type", "Canvas"}, {"sortOrder", 1}}})},
                      {"children", json::array({title})}}})}});
}

void LevelPieces::coin(Vec2 at, float lift) {
  add({{"name", "Coin" + std::to_string(coins_++)},
       {"tag", "coin"},
       {"position", vec(onGround(at, lift))},
       {"rotation", vec(0, routeYawNear(at), 0)},
       {"components", json::array({{{"type", "BoxTrigger"}, {"size", vec(1.6f, 1.6f, 1.6f)}}})},
       // The disc stands on edge on a child, so that the coin's own pose is upright (a warp to
       // it puts a vehicle on its wheels).
       {"children", json::array({{{"name", "Disc"},
                                  {"rotation", vec(0, 0, 90)},
                                  {"components", json::array({renderer("CoinDisc", "Gold")})}}})}});
  keepClear_.push_back({at, 2.5f});
}

void LevelPieces::coinBox(Vec2 at, float lift) {
  add({{"name", "CoinBox" + std::to_string(boxes_++)},
       {"tag", "coinbox"},
       {"position", vec(onGround(at, lift))},
       {"rotation", vec(0, routeYawNear(at) + 45, 0)},
       {"components", json::array({renderer("CrateMesh", "Crate"),
                                   {{"type", "BoxTrigger"}, {"size", vec(2.2f, 2.2f, 2.2f)}}})}});
  keepClear_.push_back({at, 3});
}

void LevelPieces::obstacle(const Obstacle& o) {
  const ObstacleKind& k = *obstacleKind(o.kind);
  Vec3 pos, scale = o.size, rot{-o.pitch, o.yaw, 0};
  json shape = {{"type", "BoxShape"}, {"size", vec(1, 1, 1)}};
  if (o.kind == "rock") {
    // Half sunk: a boulder's box is a little smaller than the boulder drawn.
    pos = onGround(o.at, o.size.y * 0.3f + o.lift);
    shape["size"] = vec(0.8f, 0.8f, 0.8f);
  } else if (o.kind == "log") {
    // size = [length, diameter, diameter]; the log lies across its yaw.
    scale = {o.size.y, o.size.x, o.size.z};
    rot = {0, o.yaw, 90};
    pos = onGround(o.at, o.size.y * 0.45f + o.lift);
    shape["size"] = vec(0.85f, 1, 0.85f);
  } else if (o.kind == "ramp") {
    // size = [width, thickness, length]; the low end rests on the ground behind `at`.
    float p = o.pitch * kDegToRad;
    Vec2 foot = o.at - scaled(ahead(o.yaw), o.size.z * 0.5f * std::cos(p));
    pos = onGround(o.at, 0);
    pos.y = ground_->heightAt(foot) + std::sin(p) * o.size.z * 0.5f - o.size.y * 0.5f + o.lift;
  } else if (o.kind == "barrel") {
    pos = onGround(o.at, o.size.y * 0.5f + 0.02f + o.lift);
    shape["size"] = vec(0.9f, 1, 0.9f);
  } else {
    pos = onGround(o.at, o.size.y * 0.5f + 0.02f + o.lift);
  }
  json body = {{"type", "RigidBody"}, {"friction", 0.8}};
  if (k.mass > 0)
    body["mass"] = k.mass * o.size.x * o.size.y * o.size.z;
  else
    body["kind"] = "static";
  add({{"name", "Obstacle" + std::to_string(obstacles_++)},
       {"position", vec(pos)},
       {"rotation", vec(rot)},
       {"scale", vec(scale)},
       {"components", json::array({renderer(k.mesh, k.material), body, shape})}});
}

void LevelPieces::bridge(Vec2 at, float yaw, float len, float width) {
  int i = bridges_++;
  Vec2 fwd = ahead(yaw), side = rightOf(yaw);
  Vec2 far = at + scaled(fwd, len), mid = at + scaled(fwd, len * 0.5f);
  // The deck's top is level with the higher bank, taken a little back from each end so that a
  // bank's crumbling edge does not leave a step up onto the far side.
  const float thick = 0.6f, reach = 2.0f;  // the deck rests this far onto each bank
  float top = std::max({ground_->heightAt(at), ground_->heightAt(at - scaled(fwd, reach)),
                        ground_->heightAt(far), ground_->heightAt(far + scaled(fwd, reach))});
  decks_.push_back({mid, fwd, len / 2 + reach, width / 2, top});
  add({{"name", "Bridge" + std::to_string(i)},
       {"position", vec(mid.x, top - thick / 2, mid.y)},
       {"rotation", vec(0, yaw, 0)},
       {"scale", vec(width, thick, len + 2 * reach)},
       {"components", json::array({renderer("UnitBox", "Wood"),
                                   {{"type", "RigidBody"}, {"kind", "static"}, {"friction", 0.9}},
                                   {{"type", "BoxShape"}, {"size", vec(1, 1, 1)}}})}});
  for (int s : {-1, 1}) {
    Vec2 rail = mid + scaled(side, static_cast<float>(s) * (width / 2 + 0.15f));
    add(part("BridgeRail" + std::to_string(i) + (s < 0 ? "L" : "R"), {rail.x, top + 0.5f, rail.y},
             {0.2f, 0.2f, len + 2 * reach}, "UnitBox", "Wood"));
    children_.back()["rotation"] = vec(0, yaw, 0);
  }
  // The boom across the entrance, hinged at the left edge and lifted by its clip; the level
  // brings the sound it is heard lifting with, under a name of its own.
  const std::string lifting = name_ + "BridgeOpen";
  assets_["sounds"][lifting] = {{"file", "sounds/bridge_open.wav"}};
  Vec2 hinge2 = at + scaled(side, -width / 2 - 0.3f);
  float arm = width + 0.6f;
  add({{"name", "Barrier" + std::to_string(i)},
       {"position", vec(hinge2.x, top + 1.45f, hinge2.y)},
       {"rotation", vec(0, yaw, 0)},
       {"components",
        json::array(
            {{{"type", "RigidBody"}, {"kind", "kinematic"}, {"friction", 0.5}},
             {{"type", "BoxShape"},
              {"size", vec(arm, 0.35f, 0.35f)},
              {"center", vec(arm / 2, 0, 0)}},
             {{"type", "BridgeAnim"}},
             // Heard as the boom starts to lift.
             {{"type", "SoundSource"}, {"clip", lifting}, {"spatial", true}, {"volume", 0.9}},
             {{"type", "Animation"},
              {"enabled", false},
              {"times", json::array({0, 1.2})},
              {"rotations", json::array({vec(0, yaw, 0), vec(0, yaw, 78)})}}})},
       {"children",
        json::array({part("Arm", {arm / 2, 0, 0}, {arm, 0.35f, 0.35f}, "UnitBox", "Barrier")})}});
  add(part("BarrierPost" + std::to_string(i), {hinge2.x, top + 0.6f, hinge2.y}, {0.4f, 1.9f, 0.4f},
           "UnitBox", "Post"));
  for (float t = 0; t <= len; t += 4) keepClear_.push_back({at + scaled(fwd, t), width / 2 + 2});
  // A run-up spot before the barrier (tag "approach"), for tests and practice to start from.
  Vec2 run = at - scaled(fwd, 20);
  add({{"name", "Approach" + std::to_string(i)},
       {"tag", "approach"},
       {"position", vec(onGround(run, kStartHeight))},
       {"rotation", vec(0, yaw, 0)}});
}

void LevelPieces::fallZone(Vec3 centre, Vec3 size) {
  int i = falls_++;
  add({{"name", i == 0 ? std::string("FallZone") : "FallZone" + std::to_string(i)},
       {"position", vec(centre)},
       {"components", json::array({{{"type", "BoxTrigger"}, {"size", vec(size)}},
                                   {{"type", "FallZone"}, {"game", "GameManager"}}})}});
}

void LevelPieces::water(Vec2 at, Vec2 size, float level) {
  add({{"name", "Water" + std::to_string(waters_++)},
       {"position", vec(at.x, level, at.y)},
       {"scale", vec(size.x, 1, size.y)},
       {"components", json::array({renderer("WaterPlane", "Water")})}});
}

void LevelPieces::scatter(const Scatter& s) {
  Lcg rng{static_cast<uint32_t>(s.seed) * 2654435761u + 12345u};
  int placed = 0;
  // Rejected spots are retried a bounded number of times, so a crowded area just gets fewer.
  for (int tries = 0; placed < s.count && tries < s.count * 20; ++tries) {
    Vec2 p{rng.between(s.from.x, s.to.x), rng.between(s.from.y, s.to.y)};
    float size = rng.between(0.7f, 1.35f), turn = rng.between(0, 360);
    if (!ground_->inside(p) || clearanceTo(p) < s.clearance) continue;
    ++placed;
    Vec3 base = onGround(p, 0);
    std::string name = "Scenery" + std::to_string(scenery_++);
    json o = {{"name", name},
              {"position", vec(base)},
              {"rotation", vec(0, turn, 0)},
              {"scale", vec(size, size, size)}};
    if (s.kind == "tree") {
      o["children"] =
          json::array({staticPart("Trunk", {0, 1.5f, 0}, {0.45f, 3, 0.45f}, "Trunk", "Bark"),
                       staticPart("Crown", {0, 4.2f, 0}, {3.6f, 3.2f, 3.6f}, "Crown", "Leaves")});
    } else if (s.kind == "pine" || s.kind == "snowpine") {
      o["children"] =
          json::array({staticPart("Trunk", {0, 1.2f, 0}, {0.4f, 2.4f, 0.4f}, "Trunk", "Bark"),
                       staticPart("Crown", {0, 4.5f, 0}, {2.6f, 6, 2.6f}, "Crown",
                                  s.kind == "pine" ? "Pine" : "SnowPine")});
    } else if (s.kind == "bush" || s.kind == "drybush") {
      o["children"] = json::array({staticPart("Leaves", {0, 0.35f, 0}, {1.8f, 1.1f, 1.8f}, "Crown",
                                              s.kind == "bush" ? "Bush" : "DryBush")});
    } else {
      o["children"] =
          json::array({staticPart("Stone", {0, 0.15f, 0}, {1.1f, 0.7f, 0.9f}, "Boulder", "Stone")});
    }
    add(std::move(o));
  }
}

json LevelPieces::finish() {
  // Half way along the route, facing along it (tag "midway"), for tests and pictures to start from.
  float total = 0, walked = 0;
  for (size_t i = 0; i + 1 < route_.size(); ++i) total += length(route_[i + 1] - route_[i]);
  for (size_t i = 0; i + 1 < route_.size(); ++i) {
    Vec2 d = route_[i + 1] - route_[i];
    walked += length(d);
    if (walked < total / 2) continue;
    add({{"name", "Midway"},
         {"tag", "midway"},
         {"position", vec(onGround(route_[i + 1], kStartHeight))},
         {"rotation", vec(0, std::atan2(d.x, d.y) / kDegToRad, 0)}});
    break;
  }
  // The pieces move into the document (a brace list would copy every one of them, twice).
  json kids = json::array();
  kids.push_back(std::move(terrain_));
  for (auto& c : children_) kids.push_back(std::move(c));
  json root = json::object();
  root["name"] = name_;
  root["active"] = false;
  root["children"] = std::move(kids);
  json components = json::array();
  if (!routeComponent_.is_null()) {
    // Points stand where the vehicle's origin rides: as high above the ground as the start pose.
    json p = json::array();
    for (Vec2 q : route_) p.push_back(vec(onGround(q, kStartHeight)));
    routeComponent_["Points"] = std::move(p);
    components.push_back(std::move(routeComponent_));
  }
  if (!medalsComponent_.is_null()) components.push_back(std::move(medalsComponent_));
  if (!components.empty()) root["components"] = std::move(components);
  json doc = json::object();
  doc["assets"] = std::move(assets_);
  doc["objects"] = json::array();
  doc["objects"].push_back(std::move(root));
  return doc;
}

}  // namespace vorn
