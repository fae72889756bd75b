// The scene objects of one level, built piece by piece from a read level file: every piece is
// stood on the level's ground. The result is a scene-file document whose one root object is the
// level (hidden, as the level controller expects), with the level's own assets.
//
// Names and tags the game relies on: Start, Finish (tag "Finish"), CoinN ("coin"), CoinBoxN
// ("coinbox"), EndingView, Hud/Instruction, FallZone*, BarrierN (BridgeAnim), Sun (the level's
// Light and Sky); the root carries LevelRoute (and LevelMedals when the file sets medal times).
// The shared meshes and materials (UnitBox, CoinDisc, Gold ...) come from the scene.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/level/level_ground.h"
#include "engine/base/math.h"

namespace vorn {

class LevelPieces {
 public:
  struct Surface {
    std::string name;
    Color paint;
    float grip = 1, rolling = 0, drag = 0;
    std::string picture;  // its tiling picture below the asset directory; empty: drawn in paint
  };
  struct Obstacle {
    std::string kind;
    Vec2 at;
    Vec3 size;
    float yaw = 0, pitch = 0, lift = 0;
  };
  struct Scatter {
    std::string kind;
    Vec2 from, to;
    int count = 0;
    int seed = 1;
    float clearance = 7;  // metres kept clear either side of the route
  };

  // The level's weather: its sky and fog, and its sun (shown while the level is).
  struct Look {
    Color sky{0.55f, 0.72f, 0.9f, 1};
    float fog = 0.004f;
    float sunPitch = 50, sunYaw = -30;  // degrees above the horizon; heading the light shines to
    Color sunColor{1, 0.97f, 0.9f, 1};
    Color ambient{0.35f, 0.38f, 0.42f, 1};
  };

  explicit LevelPieces(std::string name);

  static bool knownObstacle(const std::string& kind);
  static bool movableObstacle(const std::string& kind);  // pushed about by the physics
  static const char* obstacleKinds();
  static bool knownScenery(const std::string& kind);
  static const char* sceneryKinds();

  // The terrain first: everything else stands on it.
  void terrain(const LevelGround& ground, const std::string& heightmap,
               const std::string& surfacemap);
  void surfaces(const std::vector<Surface>& s);
  void look(const Look& l);
  void instruction(const std::string& text);
  void start(Vec2 at, float yaw);
  void route(const std::vector<Vec2>& points, const std::vector<float>& speeds);
  // After the route: the playable ground, beyond which the reset is offered at once.
  void playArea(Vec2 from, Vec2 to);
  void finishGate(Vec2 at, float yaw, float width);
  // The run times of the level's silver and gold medals, milliseconds.
  void medals(int silverMs, int goldMs);
  void coin(Vec2 at, float lift);
  void coinBox(Vec2 at, float lift);
  void obstacle(const Obstacle& o);
  // Before the pickups and obstacles, so that those on a bridge stand on its deck.
  void bridge(Vec2 at, float yaw, float length, float width);
  void fallZone(Vec3 centre, Vec3 size);
  void water(Vec2 at, Vec2 size, float level);
  // Scenery is placed last, clear of the route, the bridges and the pickups.
  void scatter(const Scatter& s);

  // The level's scene document; once only, as the pieces move into it.
  nlohmann::json finish();

 private:
  using json = nlohmann::json;
  Vec3 onGround(Vec2 p, float lift) const;
  float routeYawNear(Vec2 p) const;
  float clearanceTo(Vec2 p) const;  // distance to the route, or to any kept-clear spot
  void add(json o) { children_.push_back(std::move(o)); }

  std::string name_;
  const LevelGround* ground_ = nullptr;
  json terrain_;
  json assets_ = json::object();
  json children_ = json::array();
  json routeComponent_;
  json medalsComponent_;
  std::vector<Vec2> route_;
  std::vector<std::pair<Vec2, float>> keepClear_;  // spot, radius
  struct Deck {
    Vec2 centre, along;  // along: unit vector of the deck's length
    float halfLength, halfWidth, top;
  };
  std::vector<Deck> decks_;  // what is placed on a bridge stands on its deck
  int coins_ = 0, boxes_ = 0, obstacles_ = 0, bridges_ = 0, falls_ = 0, waters_ = 0, scenery_ = 0;
};

}  // namespace vorn
