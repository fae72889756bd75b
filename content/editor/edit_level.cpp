/*
 * Carries out the edits a designer makes to a level and keeps each one reversible. A brush stroke
 * records the old and new values of the rectangle of samples it reaches, while other edits run on
 * a copy of the level through changePieces, which records the pieces before and after. Both kinds
 * end in push, which applies the change and puts it on the undo stack; undo and redo send the same
 * record through apply again. After construction, apply is the one place where data_ changes. The
 * checks come before push, so a refused edit leaves the level, its history and its revision as
 * they were.
 */
#include "content/editor/edit_level.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/level/level_limits.h"
#include "content/level/level_pieces.h"

namespace vorn {
namespace {

// These tables are indexed by the enum's number, and named() casts a position back to the enum, so
// the order here must stay that of the enums in the header.
constexpr std::array kSurfaceNames{"grass", "dirt", "mud", "rock", "gravel", "water"};
constexpr std::array kBiomeNames{"meadow", "canyon", "forest", "mountain"};
constexpr std::array kSculptNames{"raise", "lower", "smooth", "flatten"};
constexpr std::array kPieceNames{"coin", "box", "obstacle", "bridge", "water", "scenery"};
// Used for new levels only; a level read from files brings its own spacing, so the code below
// works from data_.spacing.
constexpr float kSampleSpacing = 2;
constexpr float kMaxGround = 999;  // metres: the heightmap's white stays within the reader's 1000

// The match is exact, including case. An unknown name gives nothing rather than a default.
template <typename E, size_t N>
std::optional<E> named(const std::array<const char*, N>& names, const std::string& name) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<E>(i);
  return std::nullopt;
}

// A value checked against the level reader's own range for the entry it is written under.
std::string outOfRange(const char* pattern, const char* last, double v) {
  // The reader's own table supplies the range, so the editor cannot drift from what the reader
  // accepts.
  const NumberRange& r = numberRange(pattern, last);
  // With r.above set the lower bound itself is refused; the upper bound is always accepted. NaN
  // fails the comparisons and so is reported as out of range.
  if ((r.above ? v > r.lo : v >= r.lo) && v <= r.hi) return {};
  return "expected " + describe(r) + ", found " + std::to_string(v);
}

// `size` is the count before the new item goes in, so a list already at its cap is refused.
std::string fullList(const char* key, size_t size) {
  if (size < listCap(key)) return {};
  return std::string("a level holds at most ") + std::to_string(listCap(key)) + " " + key;
}

}  // namespace

// `p` must be one of the enum's values, since the table is indexed without a check; paint()
// refuses others before they reach the level.
const char* paintName(Paint p) {
  return kSurfaceNames[static_cast<size_t>(p)];
}
std::optional<Paint> paintNamed(const std::string& name) {
  return named<Paint>(kSurfaceNames, name);
}
const char* biomeName(Biome b) {
  return kBiomeNames[static_cast<size_t>(b)];
}
std::optional<Biome> biomeNamed(const std::string& name) {
  return named<Biome>(kBiomeNames, name);
}
std::optional<Sculpt> sculptNamed(const std::string& name) {
  return named<Sculpt>(kSculptNames, name);
}
std::optional<PieceKind> pieceKindNamed(const std::string& name) {
  return named<PieceKind>(kPieceNames, name);
}

// The edge counts as inside: on a ground 128 m wide, x = 64 passes and x = 64.1 does not. NaN
// compares false and is therefore outside.
bool LevelData::inside(Vec2 p) const {
  return std::abs(p.x) <= width() / 2 && std::abs(p.y) <= length() / 2;
}

// Blends the four samples around the point, first along X, then along Z. On 65 columns 2 m apart,
// x = 3 gives fx = (3 + 64) / 2 = 33.5, halfway between columns 33 and 34.
float LevelData::heightAt(Vec2 p) const {
  if (columns < 2 || rows < 2) return 0;
  const float fx = std::clamp((p.x + width() / 2) / spacing, 0.f, float(columns - 1));
  const float fz = std::clamp((p.y + length() / 2) / spacing, 0.f, float(rows - 1));
  // The cell stops one short of the last sample so that x0 + 1 and z0 + 1 stay in the grid. At the
  // far edge of 65 columns fx is 64, x0 is 63 and tx is 1, which reads column 64 exactly.
  const int x0 = std::min(int(fx), columns - 2), z0 = std::min(int(fz), rows - 2);
  const float tx = fx - float(x0), tz = fz - float(z0);
  auto h = [&](int x, int z) { return heights[size_t(z) * size_t(columns) + size_t(x)]; };
  return (h(x0, z0) * (1 - tx) + h(x0 + 1, z0) * tx) * (1 - tz) +
         (h(x0, z0 + 1) * (1 - tx) + h(x0 + 1, z0 + 1) * tx) * tz;
}

// Takes the level as it is given. Heights and surfaces must each hold columns x rows values,
// because the ground edits index them without checking their size.
EditLevel::EditLevel(LevelData data) : data_(std::move(data)) {}

// Fills the level directly instead of through push, so a new level starts with nothing to undo and
// is not dirty.
EditLevel EditLevel::flat(float width, float length, Biome biome, float height) {
  LevelData d;
  d.spacing = kSampleSpacing;
  auto samples = [](float side) {
    side = std::clamp(side, kMinSide, kMaxSide);
    // One more sample than there are gaps: a side of 128 m has 64 gaps and 65 samples. A side of
    // 129 m rounds 64.5 up to 65 gaps and becomes 130 m.
    return int(std::lround(side / kSampleSpacing)) + 1;
  };
  // The counts must be set before the rest, as the list sizes and length() below derive from them.
  d.columns = samples(width);
  d.rows = samples(length);
  d.heights.assign(size_t(d.columns) * size_t(d.rows), std::clamp(height, 0.f, kMaxGround));
  d.surfaces.assign(d.heights.size(), Paint::Grass);
  d.biome = biome;
  // A straight run along +Z, as the level camera looks, 30 m in from each end.
  const float z0 = -d.length() / 2 + 30, z1 = d.length() / 2 - 30;
  d.route = {{{0, z0}, 12}, {{0, (z0 + z1) / 2}, 12}, {{0, z1}, 12}};
  d.start = {{0, z0}, 0};
  d.finish = {{0, z1}, 0, 12};
  return EditLevel(std::move(d));
}

// --- the ground -------------------------------------------------------------------------------

namespace {

// The conditions are written as "not within range" so that a NaN radius or strength is refused
// too; a NaN centre fails inside().
std::string brushProblem(const LevelData& d, const Brush& b) {
  if (!(b.radius >= 0.5f && b.radius <= 200))
    return "expected a brush radius from 0.5 to 200 metres, found " + std::to_string(b.radius);
  if (!(b.strength >= 0 && b.strength <= 1))
    return "expected a brush strength from 0 to 1, found " + std::to_string(b.strength);
  if (!d.inside(b.centre)) return "expected a brush centre on the ground, found one off its edge";
  return {};
}

// The samples a brush reaches, as a rectangle of the grid.
struct Rect {
  int x0, y0, x1, y1;  // inclusive
};
// Rounds outward and then clips to the grid, so every sample under the brush is covered. On a 128
// m side with 2 m spacing, a radius of 8 at the origin reaches columns 28 to 36. The corners of
// the rectangle lie outside the circle, which falloff settles by giving them 0.
Rect reach(const LevelData& d, const Brush& b) {
  auto col = [&](float x) { return (x + d.width() / 2) / d.spacing; };
  auto row = [&](float z) { return (z + d.length() / 2) / d.spacing; };
  return {std::max(0, int(std::floor(col(b.centre.x - b.radius)))),
          std::max(0, int(std::floor(row(b.centre.y - b.radius)))),
          std::min(d.columns - 1, int(std::ceil(col(b.centre.x + b.radius)))),
          std::min(d.rows - 1, int(std::ceil(row(b.centre.y + b.radius))))};
}

// The inverse of the col and row sums in reach: sample 0 lies at minus half the side.
Vec2 samplePosition(const LevelData& d, int x, int y) {
  return {float(x) * d.spacing - d.width() / 2, float(y) * d.spacing - d.length() / 2};
}

// 1 at the centre, easing to 0 at the rim.
float falloff(const Brush& b, Vec2 p) {
  const float dx = p.x - b.centre.x, dz = p.y - b.centre.y;
  // The division relies on brushProblem having refused a radius under 0.5.
  const float t = std::sqrt(dx * dx + dz * dz) / b.radius;
  if (t >= 1) return 0;
  const float s = 1 - t;
  // A smooth step, flat at both the centre and the rim, so a stroke leaves no crease. Halfway out
  // s is 0.5 and the weight 0.5; a quarter of the way out it is about 0.84.
  return s * s * (3 - 2 * s);
}

}  // namespace

EditOutcome EditLevel::sculpt(Sculpt how, const Brush& brush) {
  if (std::string why = brushProblem(data_, brush); !why.empty()) return EditOutcome::fail(why);
  const Rect r = reach(data_, brush);
  Change c;
  c.x0 = r.x0;
  c.y0 = r.y0;
  c.w = r.x1 - r.x0 + 1;
  c.h = r.y1 - r.y0 + 1;
  const std::vector<float>& h = data_.heights;
  // Clamping the indices lets smoothing at the border reuse the edge samples in place of the
  // neighbours that do not exist.
  auto at = [&](int x, int y) {
    x = std::clamp(x, 0, data_.columns - 1);
    y = std::clamp(y, 0, data_.rows - 1);
    return h[size_t(y) * size_t(data_.columns) + size_t(x)];
  };
  // Read once, before the loop, so the whole stroke levels towards one height.
  const float target = data_.heightAt(brush.centre);
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) {
      const float old = at(x, y);
      const float w = falloff(brush, samplePosition(data_, x, y)) * brush.strength;
      float v = old;
      switch (how) {
        case Sculpt::Raise:
          v = old + w;
          break;
        case Sculpt::Lower:
          v = old - w;
          break;
        // Moves the sample towards the mean of its 3 x 3 block. A sample of 10 among eight of 1
        // has a mean of 2, so a weight of 0.5 brings it to 6. The level is not written until push,
        // so each mean uses the heights from before the stroke and the order of the loop does not
        // matter.
        case Sculpt::Smooth: {
          float sum = 0;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) sum += at(x + dx, y + dy);
          v = old + (sum / 9 - old) * w;
          break;
        }
        case Sculpt::Flatten:
          v = old + (target - old) * w;
          break;
      }
      // Values go in row by row, x fastest, for every sample of the rectangle; apply walks it in
      // the same order.
      c.heightsBefore.push_back(old);
      c.heightsAfter.push_back(std::clamp(v, 0.f, kMaxGround));
    }
  push(std::move(c));
  return {};
}

// Paint does not blend: each sample strictly inside the rim takes the surface whole, and the
// brush's strength is checked but does not alter the result.
EditOutcome EditLevel::paint(Paint surface, const Brush& brush) {
  if (std::string why = brushProblem(data_, brush); !why.empty()) return EditOutcome::fail(why);
  if (static_cast<int>(surface) >= kPaintCount) return EditOutcome::fail("no such surface");
  const Rect r = reach(data_, brush);
  Change c;
  c.x0 = r.x0;
  c.y0 = r.y0;
  c.w = r.x1 - r.x0 + 1;
  c.h = r.y1 - r.y0 + 1;
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) {
      const Paint old = data_.surfaces[size_t(y) * size_t(data_.columns) + size_t(x)];
      c.surfacesBefore.push_back(old);
      // Samples in the rectangle but outside the circle record their old surface as the new one,
      // so applying the change leaves them alone.
      c.surfacesAfter.push_back(falloff(brush, samplePosition(data_, x, y)) > 0 ? surface : old);
    }
  push(std::move(c));
  return {};
}

// --- the pieces -------------------------------------------------------------------------------

EditOutcome EditLevel::changePieces(const std::function<EditOutcome(LevelData&)>& edit) {
  // The edit works on a copy, so one that fails halfway can simply return its error and the copy
  // is dropped. The ground lists are emptied to keep them out of each undo step. Inside `edit`,
  // width(), length() and inside() still work, but heightAt() must not be called, as it would
  // index an empty list.
  LevelData after = data_;
  after.heights.clear();
  after.surfaces.clear();
  LevelData before = after;
  if (EditOutcome o = edit(after); !o) return o;
  // The rectangle stays 0 x 0, so apply touches no ground samples for this change.
  Change c;
  c.piecesBefore = std::move(before);
  c.piecesAfter = std::move(after);
  push(std::move(c));
  return {};
}

namespace {

std::string offGround(const LevelData& d, Vec2 p, const char* what) {
  if (std::isfinite(p.x) && std::isfinite(p.y) && d.inside(p)) return {};
  return std::string("expected ") + what + " on the ground, found one off its edge";
}

// Reports the first problem in the order listed. All the messages are built before the call, so a
// check in the list cannot count on an earlier one having passed; index and kind checks therefore
// stand as separate statements ahead of VORN_CHECKED.
std::string firstOf(std::initializer_list<std::string> problems) {
  for (const std::string& p : problems)
    if (!p.empty()) return p;
  return {};
}

// Runs the checks, then the change, as one piece edit.
#define VORN_CHECKED(...) \
  if (std::string why = firstOf({__VA_ARGS__}); !why.empty()) return EditOutcome::fail(why)

}  // namespace

EditOutcome EditLevel::addRoutePoint(Vec2 at, float speed, int index) {
  return changePieces([&](LevelData& d) {
    VORN_CHECKED(offGround(d, at, "a route point"), outOfRange("/route/#/2", "2", speed),
                 fullList("route", d.route.size()));
    if (index < -1 || index > int(d.route.size()))
      return EditOutcome::fail("no route point " + std::to_string(index) + " to add before");
    // The new point goes in before `index`. With three points, 0 puts it first, and both -1 and 3
    // append it.
    d.route.insert(index < 0 ? d.route.end() : d.route.begin() + index, RoutePoint{at, speed});
    return EditOutcome{};
  });
}

EditOutcome EditLevel::moveRoutePoint(int index, Vec2 at) {
  return changePieces([&](LevelData& d) {
    if (index < 0 || index >= int(d.route.size()))
      return EditOutcome::fail("no route point " + std::to_string(index));
    VORN_CHECKED(offGround(d, at, "a route point"));
    d.route[size_t(index)].at = at;
    return EditOutcome{};
  });
}

EditOutcome EditLevel::setRouteSpeed(int index, float speed) {
  return changePieces([&](LevelData& d) {
    if (index < 0 || index >= int(d.route.size()))
      return EditOutcome::fail("no route point " + std::to_string(index));
    VORN_CHECKED(outOfRange("/route/#/2", "2", speed));
    d.route[size_t(index)].speed = speed;
    return EditOutcome{};
  });
}

EditOutcome EditLevel::deleteRoutePoint(int index) {
  return changePieces([&](LevelData& d) {
    if (index < 0 || index >= int(d.route.size()))
      return EditOutcome::fail("no route point " + std::to_string(index));
    // Counted before the erase: three points may become two, and two are kept.
    if (d.route.size() <= 2) return EditOutcome::fail("a route keeps at least two points");
    d.route.erase(d.route.begin() + index);
    return EditOutcome{};
  });
}

EditOutcome EditLevel::placeStart(Vec2 at, float yaw) {
  return changePieces([&](LevelData& d) {
    VORN_CHECKED(offGround(d, at, "the start"), outOfRange("/start/yaw", "yaw", yaw));
    d.start = {at, yaw};
    return EditOutcome{};
  });
}

EditOutcome EditLevel::placeFinish(Vec2 at, float yaw, float width) {
  return changePieces([&](LevelData& d) {
    VORN_CHECKED(offGround(d, at, "the finish"), outOfRange("/finish/yaw", "yaw", yaw),
                 outOfRange("/finish/width", "width", width));
    d.finish = {at, yaw, width};
    return EditOutcome{};
  });
}

EditOutcome EditLevel::addCoin(Vec2 at, float lift) {
  return changePieces([&](LevelData& d) {
    VORN_CHECKED(offGround(d, at, "a coin"), outOfRange("/coins/#/2", "2", lift),
                 fullList("coins", d.coins.size()));
    d.coins.push_back({at, lift});
    return EditOutcome{};
  });
}

EditOutcome EditLevel::addBox(Vec2 at, float lift) {
  return changePieces([&](LevelData& d) {
    VORN_CHECKED(offGround(d, at, "a coin box"), outOfRange("/boxes/#/2", "2", lift),
                 fullList("boxes", d.boxes.size()));
    d.boxes.push_back({at, lift});
    return EditOutcome{};
  });
}

EditOutcome EditLevel::addObstacle(const ObstaclePiece& o) {
  return changePieces([&](LevelData& d) {
    if (!LevelPieces::knownObstacle(o.kind))
      return EditOutcome::fail(std::string("expected an obstacle kind, one of ") +
                               LevelPieces::obstacleKinds() + ", found \"" + o.kind + "\"");
    // Counts the new piece along with those already placed. With the cap already reached, another
    // movable kind is refused, but a kind that does not move adds 0 and still passes.
    int movable = LevelPieces::movableObstacle(o.kind) ? 1 : 0;
    for (const ObstaclePiece& p : d.obstacles) movable += LevelPieces::movableObstacle(p.kind);
    VORN_CHECKED(offGround(d, o.at, "an obstacle"), fullList("obstacles", d.obstacles.size()),
                 outOfRange("/obstacles/#/size/#", "0", o.size.x),
                 outOfRange("/obstacles/#/size/#", "1", o.size.y),
                 outOfRange("/obstacles/#/size/#", "2", o.size.z),
                 outOfRange("/obstacles/#/yaw", "yaw", o.yaw),
                 outOfRange("/obstacles/#/pitch", "pitch", o.pitch),
                 outOfRange("/obstacles/#/lift", "lift", o.lift),
                 movable > kMaxMovableObstacles
                     ? "a level holds at most " + std::to_string(kMaxMovableObstacles) +
                           " crates and barrels"
                     : std::string());
    d.obstacles.push_back(o);
    return EditOutcome{};
  });
}

EditOutcome EditLevel::addBridge(const BridgePiece& b) {
  return changePieces([&](LevelData& d) {
    VORN_CHECKED(offGround(d, b.at, "a bridge"), fullList("bridges", d.bridges.size()),
                 outOfRange("/bridges/#/yaw", "yaw", b.yaw),
                 outOfRange("/bridges/#/length", "length", b.length),
                 outOfRange("/bridges/#/width", "width", b.width));
    d.bridges.push_back(b);
    return EditOutcome{};
  });
}

EditOutcome EditLevel::addWater(const WaterPiece& w) {
  return changePieces([&](LevelData& d) {
    VORN_CHECKED(offGround(d, w.at, "water"), fullList("water", d.water.size()),
                 outOfRange("/water/#/size/#", "0", w.size.x),
                 outOfRange("/water/#/size/#", "1", w.size.y),
                 outOfRange("/water/#/level", "level", w.level));
    d.water.push_back(w);
    return EditOutcome{};
  });
}

EditOutcome EditLevel::scatter(const SceneryArea& s) {
  return changePieces([&](LevelData& d) {
    if (!LevelPieces::knownScenery(s.kind))
      return EditOutcome::fail(std::string("expected a kind of scenery, one of ") +
                               LevelPieces::sceneryKinds() + ", found \"" + s.kind + "\"");
    // Summed in 64 bits so that a huge requested count cannot overflow before the checks below
    // refuse it.
    int64_t total = s.count;
    for (const SceneryArea& a : d.scenery) total += a.count;
    VORN_CHECKED(
        offGround(d, s.from, "a scenery area's corner"),
        offGround(d, s.to, "a scenery area's corner"), fullList("scenery", d.scenery.size()),
        outOfRange("/scenery/#/clearance", "clearance", s.clearance),
        s.count < 0 || s.count > kMaxSceneryPerArea
            ? "expected a count from 0 to " + std::to_string(kMaxSceneryPerArea)
            : std::string(),
        total > kMaxScenery
            ? "a level holds at most " + std::to_string(kMaxScenery) + " pieces of scenery in all"
            : std::string());
    // The corners may come in any order and are stored sorted: (10, -5) and (-10, 5) become from
    // (-10, -5) to (10, 5).
    SceneryArea a = s;
    a.from = {std::min(s.from.x, s.to.x), std::min(s.from.y, s.to.y)};
    a.to = {std::max(s.from.x, s.to.x), std::max(s.from.y, s.to.y)};
    d.scenery.push_back(a);
    return EditOutcome{};
  });
}

namespace {

// The list a piece kind lives in and where each one stands.
template <typename Fn>
EditOutcome onPiece(LevelData& d, PieceKind kind, int index, Fn fn) {
  // Checks the index against the chosen list, then hands the list and index to `fn`. `fn` has to
  // be generic, because it is compiled for every piece type in the switch.
  auto pick = [&](auto& list, const char* what) {
    if (index < 0 || index >= int(list.size()))
      return EditOutcome::fail(std::string("no ") + what + " " + std::to_string(index));
    return fn(list, size_t(index));
  };
  switch (kind) {
    case PieceKind::Coin:
      return pick(d.coins, "coin");
    case PieceKind::Box:
      return pick(d.boxes, "coin box");
    case PieceKind::Obstacle:
      return pick(d.obstacles, "obstacle");
    case PieceKind::Bridge:
      return pick(d.bridges, "bridge");
    case PieceKind::Water:
      return pick(d.water, "water");
    case PieceKind::Scenery:
      return pick(d.scenery, "scenery area");
  }
  // Reached when `kind` holds a number that is none of the enum's values.
  return EditOutcome::fail("no such piece");
}

void moveTo(Pickup& p, Vec2 at) {
  p.at = at;
}
void moveTo(ObstaclePiece& p, Vec2 at) {
  p.at = at;
}
void moveTo(BridgePiece& p, Vec2 at) {
  p.at = at;
}
void moveTo(WaterPiece& p, Vec2 at) {
  p.at = at;
}
void moveTo(SceneryArea& p, Vec2 at) {
  // The area keeps its size, its centre moved to `at`.
  const Vec2 half{(p.to.x - p.from.x) / 2, (p.to.y - p.from.y) / 2};
  // An area from (0, 0) to (20, 10) moved to (50, 50) has a half size of (10, 5) and ends up from
  // (40, 45) to (60, 55).
  p.from = at - half;
  p.to = at + half;
}

}  // namespace

EditOutcome EditLevel::movePiece(PieceKind kind, int index, Vec2 at) {
  return changePieces([&](LevelData& d) {
    VORN_CHECKED(offGround(d, at, "a piece"));
    return onPiece(d, kind, index, [&](auto& list, size_t i) {
      moveTo(list[i], at);
      // A centre on the ground does not keep an area's corners on it, so both are checked after
      // the move. The moved piece is in changePieces' copy, so failing here discards it. The
      // branch must be `if constexpr`, as the other piece types have no from and to.
      if constexpr (std::is_same_v<std::decay_t<decltype(list[i])>, SceneryArea>) {
        if (!d.inside(list[i].from) || !d.inside(list[i].to))
          return EditOutcome::fail(
              "expected the scenery area on the ground, found it past its edge");
      }
      return EditOutcome{};
    });
  });
}

// Later pieces in the list move down by one index, so a caller holding indices must look them up
// again. Undo brings back the whole list and with it the old order.
EditOutcome EditLevel::removePiece(PieceKind kind, int index) {
  return changePieces([&](LevelData& d) {
    return onPiece(d, kind, index, [](auto& list, size_t i) {
      list.erase(list.begin() + std::ptrdiff_t(i));
      return EditOutcome{};
    });
  });
}

EditOutcome EditLevel::setBiome(Biome biome) {
  if (static_cast<int>(biome) >= kBiomeCount) return EditOutcome::fail("no such look");
  return changePieces([&](LevelData& d) {
    d.biome = biome;
    return EditOutcome{};
  });
}

EditOutcome EditLevel::setText(const std::string& text) {
  // The limit is in bytes, so a character that takes several bytes in UTF-8 counts more than once.
  if (text.size() > kMaxLevelText)
    return EditOutcome::fail("expected a text of at most " + std::to_string(kMaxLevelText) +
                             " bytes");
  return changePieces([&](LevelData& d) {
    d.text = text;
    return EditOutcome{};
  });
}

EditOutcome EditLevel::setMedals(int silverMs, int goldMs) {
  const bool none = silverMs == 0 && goldMs == 0;
  // Either both times are 0 or both are set, with silver at most one hour. Silver 60000 with gold
  // 50000 passes; equal times, or only one of them 0, are refused.
  if (!none && !(goldMs > 0 && goldMs < silverMs && silverMs <= 3600 * 1000))
    return EditOutcome::fail("expected a gold time under the silver time, both above 0");
  return changePieces([&](LevelData& d) {
    d.silverMs = silverMs;
    d.goldMs = goldMs;
    return EditOutcome{};
  });
}

// --- undo and redo ----------------------------------------------------------------------------

void EditLevel::push(Change c) {
  // The edit takes effect here, through the same path as a redo, so what was recorded is exactly
  // what the level gets.
  apply(c, true);
  undo_.push_back(std::move(c));
  // At the limit the oldest step is dropped and can no longer be undone.
  if (undo_.size() > size_t(kUndoDepth)) undo_.erase(undo_.begin());
  // Undone changes hold values recorded against a state this edit has replaced, so replaying them
  // would overwrite it.
  redo_.clear();
}

void EditLevel::apply(const Change& c, bool forward) {
  // Counts up for undo and redo as well and never goes back. A level saved at revision 5, edited
  // once and undone is at revision 7 and still counts as dirty.
  ++revision_;
  const auto& heights = forward ? c.heightsAfter : c.heightsBefore;
  const auto& surfaces = forward ? c.surfacesAfter : c.surfacesBefore;
  size_t k = 0;
  for (int y = c.y0; y < c.y0 + c.h; ++y)
    for (int x = c.x0; x < c.x0 + c.w; ++x, ++k) {
      const size_t i = size_t(y) * size_t(data_.columns) + size_t(x);
      // An empty list means the change did not touch that half of the ground: a sculpt leaves the
      // surfaces alone, a paint the heights.
      if (!heights.empty()) data_.heights[i] = heights[k];
      if (!surfaces.empty()) data_.surfaces[i] = surfaces[k];
    }
  if (const auto& pieces = forward ? c.piecesAfter : c.piecesBefore) {
    LevelData next = *pieces;
    // The recorded pieces carry no ground, so the current ground moves across before data_ is
    // replaced; without this the level would lose it. The grid size comes from the record and
    // still fits, as no edit changes columns, rows or spacing.
    next.heights = std::move(data_.heights);
    next.surfaces = std::move(data_.surfaces);
    data_ = std::move(next);
  }
}

bool EditLevel::undo() {
  if (undo_.empty()) return false;
  // Changes store absolute values, so they must be reversed newest first. The step is applied
  // while still on the stack and only then moved to redo_.
  apply(undo_.back(), false);
  redo_.push_back(std::move(undo_.back()));
  undo_.pop_back();
  return true;
}

bool EditLevel::redo() {
  if (redo_.empty()) return false;
  apply(redo_.back(), true);
  // No depth check is needed: this step came off undo_ earlier, so the two stacks together never
  // exceed kUndoDepth.
  undo_.push_back(std::move(redo_.back()));
  redo_.pop_back();
  return true;
}

}  // namespace vorn
