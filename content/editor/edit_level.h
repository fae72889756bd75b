// A level as the editor holds it while it is being built: the ground (heights and painted
// surfaces on one grid of samples) and everything placed on it, with the operations a designer
// applies (sculpt, paint, the route, placing pieces, the look) and undo and redo of each one.
// Every operation keeps the level within what the level reader accepts (content/level's ranges
// and list caps); one that cannot be applied changes nothing and says why.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace vorn {

// The six surfaces, in the order of a level file's "surfaces" list (and its surface map's paints).
enum class Paint : uint8_t { Grass, Dirt, Mud, Rock, Gravel, Water };
inline constexpr int kPaintCount = 6;
const char* paintName(Paint p);  // "grass"
std::optional<Paint> paintNamed(const std::string& name);

// The looks of the game's levels: the pictures the surfaces are drawn with, the sky, the sun.
enum class Biome : uint8_t { Meadow, Canyon, Forest, Mountain };
inline constexpr int kBiomeCount = 4;
const char* biomeName(Biome b);  // "meadow"
std::optional<Biome> biomeNamed(const std::string& name);

enum class Sculpt : uint8_t { Raise, Lower, Smooth, Flatten };
std::optional<Sculpt> sculptNamed(
    const std::string& name);  // "raise", "lower", "smooth", "flatten"

// A round brush on the ground: centre and radius in metres; strength 0 to 1 (a raise or lower
// of strength 1 moves the centre by one metre; a smooth or flatten of 1 reaches its target).
struct Brush {
  Vec2 centre;
  float radius = 8;
  float strength = 0.5f;
};

struct RoutePoint {
  Vec2 at;
  float speed = 12;  // the autopilot's target speed, m/s
};
struct Pose2 {
  Vec2 at;
  float yaw = 0;  // degrees
};
struct FinishGate {
  Vec2 at;
  float yaw = 0, width = 12;
};
struct Pickup {
  Vec2 at;
  float lift;  // metres above the ground under it
};
struct ObstaclePiece {
  std::string
      kind;  // one of the level file's obstacle kinds (rock, log, ramp, plank, crate, barrel)
  Vec2 at;
  Vec3 size{2, 1, 2};
  float yaw = 0, pitch = 0, lift = 0;
};
struct BridgePiece {
  Vec2 at;
  float yaw = 0, length = 20, width = 8;
};
struct WaterPiece {
  Vec2 at{}, size{20, 20};
  float level = 0;  // height of the surface, metres
};
struct SceneryArea {
  std::string kind;  // one of the level file's scenery kinds (tree, pine, snowpine, bush, ...)
  Vec2 from{}, to{};
  int count = 50;
  int seed = 1;
  float clearance = 7;
};

// What the ground and pieces are, as plain data the screen draws and the files are written from.
struct LevelData {
  // The ground: `columns` x `rows` samples `spacing` metres apart, centred on the origin, row 0 at
  // -Z; heights in metres (0 or more), surfaces one per sample.
  int columns = 0, rows = 0;
  float spacing = 2;
  std::vector<float> heights;
  std::vector<Paint> surfaces;

  Biome biome = Biome::Meadow;
  std::string text;  // the instruction shown at the start
  Pose2 start;
  std::vector<RoutePoint> route;
  FinishGate finish;
  std::vector<Pickup> coins, boxes;
  std::vector<ObstaclePiece> obstacles;
  std::vector<BridgePiece> bridges;
  std::vector<WaterPiece> water;
  std::vector<SceneryArea> scenery;
  // Kept as a level file gives them (the editor does not edit them): fall zones, world [x, y, z]
  // centre and size, and the playable area [x0, z0, x1, z1], which is widened on writing to hold
  // the whole route.
  struct FallZone {
    Vec3 at, size;
  };
  std::vector<FallZone> fallZones;
  std::optional<std::array<float, 4>> playArea;
  // Medal times in milliseconds as the last proof set them; 0: none.
  int silverMs = 0, goldMs = 0;

  float width() const { return spacing * static_cast<float>(columns - 1); }  // along X
  float length() const { return spacing * static_cast<float>(rows - 1); }    // along Z
  bool inside(Vec2 p) const;
  float heightAt(Vec2 p) const;  // between the samples; clamped to the edge outside
};

// The answer of an operation: done, or not done and why (one line for the player).
struct EditOutcome {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
  static EditOutcome fail(std::string why) { return {false, std::move(why)}; }
};

// The pieces an operation on one placed item names.
enum class PieceKind : uint8_t { Coin, Box, Obstacle, Bridge, Water, Scenery };
std::optional<PieceKind> pieceKindNamed(const std::string& name);  // "coin", "box", ...

class EditLevel {
 public:
  // Ground sizes a new level may have (metres; the samples are 2 m apart).
  static constexpr float kMinSide = 128, kMaxSide = 1024;
  static constexpr int kUndoDepth = 200;

  // A new flat ground `width` x `length` metres (rounded to whole samples) at `height` metres,
  // painted grass, with a short straight route, the start and the finish on it.
  static EditLevel flat(float width, float length, Biome biome, float height = 10);
  // A level read from files (see level_codec.h); undo starts empty.
  explicit EditLevel(LevelData data);

  const LevelData& data() const { return data_; }

  EditOutcome sculpt(Sculpt how, const Brush& brush);
  EditOutcome paint(Paint surface, const Brush& brush);

  // The route: `index` -1 appends; a point's index is its place along the route.
  EditOutcome addRoutePoint(Vec2 at, float speed, int index = -1);
  EditOutcome moveRoutePoint(int index, Vec2 at);
  EditOutcome setRouteSpeed(int index, float speed);
  EditOutcome deleteRoutePoint(int index);  // a route keeps at least two points

  EditOutcome placeStart(Vec2 at, float yaw);
  EditOutcome placeFinish(Vec2 at, float yaw, float width = 12);
  EditOutcome addCoin(Vec2 at, float lift = 1.3f);
  EditOutcome addBox(Vec2 at, float lift = 1.2f);
  EditOutcome addObstacle(const ObstaclePiece& o);
  EditOutcome addBridge(const BridgePiece& b);
  EditOutcome addWater(const WaterPiece& w);
  EditOutcome scatter(const SceneryArea& s);
  EditOutcome movePiece(PieceKind kind, int index, Vec2 at);
  EditOutcome removePiece(PieceKind kind, int index);

  EditOutcome setBiome(Biome biome);
  EditOutcome setText(const std::string& text);
  // The proof's medal times (silver over gold, both above 0), or 0, 0 for none.
  EditOutcome setMedals(int silverMs, int goldMs);

  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  bool undo();  // false when there is nothing to undo
  bool redo();

  // Changes since the level was made, opened or last marked saved; a proof is of one revision.
  uint64_t revision() const { return revision_; }
  bool dirty() const { return revision_ != savedRevision_; }
  void markSaved() { savedRevision_ = revision_; }

 private:
  // One undoable change: the ground rectangle it touched (before and after) and/or the pieces.
  struct Change {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<float> heightsBefore, heightsAfter;
    std::vector<Paint> surfacesBefore, surfacesAfter;
    std::optional<LevelData> piecesBefore, piecesAfter;  // ground left empty
  };
  EditOutcome changePieces(const std::function<EditOutcome(LevelData&)>& edit);
  void push(Change c);
  void apply(const Change& c, bool forward);

  LevelData data_;
  std::vector<Change> undo_, redo_;
  uint64_t revision_ = 0, savedRevision_ = 0;
};

}  // namespace vorn
