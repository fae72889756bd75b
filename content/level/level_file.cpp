// Reading a level description file into the scene objects of one level (see level_file.h).
#include "content/level/level_file.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "content/level/level_ground.h"
#include "content/level/level_limits.h"
#include "content/level/level_pieces.h"
#include "engine/base/bounded_file.h"
#include "engine/scene/json_document.h"
#include "engine/scene/scene_loader.h"

namespace vorn {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// The replace handler keeps dump() from throwing on invalid UTF-8 while a refusal is being worded.
// Text over 60 bytes is cut to its first 57 and "...", so a whole list found where a number
// belongs still gives a short message.
std::string shown(const json& v) {
  std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
  return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// An entry of the level file, for messages, and the pattern its range is looked up by.
struct At {
  // Not owned: it points at the Reader's file_, so an At is good only while its Reader lives.
  const std::string* file;
  std::string path;
  std::string pattern;  // the path with each list index as "#"
  // Each step extends both spellings together: the first number of the coin at index 3 has the
  // path "/coins/3/0" for messages and the pattern "/coins/#/#" for the range lookup.
  At operator/(const std::string& k) const { return {file, path + "/" + k, pattern + "/" + k}; }
  At operator/(size_t i) const { return {file, path + "/" + std::to_string(i), pattern + "/#"}; }
  [[noreturn]] void fail(const std::string& what) const { throw SceneFileError(*file, path, what); }
  [[noreturn]] void expected(const std::string& what, const json& v) const {
    fail("expected " + what + ", found " + shown(v));
  }
};

// Every number is checked against its entry's range (level_limits.h) as it is read, in double
// precision, before it becomes a float: nothing beyond the range, and so no inf or NaN, reaches
// the pieces, the ground or the physics.
float number(const json& j, const At& at) {
  if (!j.is_number()) at.expected("a number", j);
  // The pattern no longer tells which index it came from, so the last part of the path goes along:
  // for "/route/7/2" that is "2", which lets a route point's speed have another range than its x
  // and z.
  const NumberRange& r = numberRange(at.pattern, at.path.substr(at.path.rfind('/') + 1));
  const double v = j.get<double>();
  // Both tests are written as "not within", because a NaN fails every comparison and is refused
  // that way. With `above` set the lower bound itself is refused: a terrain height of 0 fails, 0.5
  // passes.
  if (!(r.above ? v > r.lo : v >= r.lo) || !(v <= r.hi)) at.expected(describe(r), j);
  return static_cast<float>(v);
}

std::vector<float> numbers(const json& j, const At& at, size_t least, size_t most,
                           const char* what) {
  // The count is checked before any element is read, so callers may index the first `least`
  // results without looking. Where `least` is 2 and `most` is 3 they have to test the size before
  // using the third.
  if (!j.is_array() || j.size() < least || j.size() > most) at.expected(what, j);
  std::vector<float> out;
  for (size_t i = 0; i < j.size(); ++i) out.push_back(number(j[i], at / i));
  return out;
}

// A colour [r, g, b] of 0-255 channels, as the surfaces' paints are given.
Color colour(const json& j, const At& at) {
  auto c = numbers(j, at, 3, 3, "a colour [r, g, b] (0-255)");
  return {c[0] / 255, c[1] / 255, c[2] / 255, 1};
}

std::string text(const json& j, const At& at) {
  if (!j.is_string()) at.expected("a text", j);
  // size() counts bytes, not letters, so accented text reaches the cap sooner. Taking a reference
  // lets the length be checked before the text is copied.
  if (j.get_ref<const std::string&>().size() > kMaxLevelText)
    at.fail("expected a text of at most " + std::to_string(kMaxLevelText) + " bytes");
  return j.get<std::string>();
}

// Checks the keys of an entry: every required one present, no unknown ones.
void keys(const json& j, const At& at, std::initializer_list<const char*> required,
          std::initializer_list<const char*> optional) {
  if (!j.is_object()) at.expected("an object", j);
  // Missing keys are looked for before unknown ones, so a misspelt required key is reported as
  // missing. Once this function returns, callers may index the required keys directly; the
  // optional ones still need contains().
  for (const char* k : required)
    if (!j.contains(k)) at.fail(std::string("missing \"") + k + "\"");
  for (auto& [k, v] : j.items()) {
    // A "comment" key passes in any entry checked here, whatever the two lists say, and its value
    // is not looked at.
    bool known = k == "comment";
    for (const char* r : required) known = known || k == r;
    for (const char* o : optional) known = known || k == o;
    if (!known) (at / k).fail("unknown key");
  }
}

// A list of the document, capped by its entry in level_limits.h.
const json& list(const json& doc, const char* key, const At& at) {
  // Static because a reference is returned: an absent list reads as this empty one and the
  // callers' loops run zero times. The contains() test has to come first, since operator[] on a
  // const json must not be given a key that is not there.
  static const json empty = json::array();
  if (!doc.contains(key)) return empty;
  if (!doc[key].is_array()) (at / key).expected("a list", doc[key]);
  const size_t most = listCap(key);
  if (doc[key].size() > most)
    (at / key).fail("expected at most " + std::to_string(most) + " entries, found " +
                    std::to_string(doc[key].size()));
  return doc[key];
}

// The file's z goes into the y of the Vec2, which is why LevelGround holds p.y against the
// terrain's length.
Vec2 ground(const json& j, const At& at) {
  auto v = numbers(j, at, 2, 2, "a ground position [x, z]");
  return {v[0], v[1]};
}

// Reads one level, once: out_, scenery_ and movable_ add up over the whole read and are not reset.
// The first fault leaves read() as an exception, and the half-built pieces go with the Reader. Do
// not copy one: root_ points at the file_ of the object it was made in.
class Reader {
 public:
  Reader(const fs::path& assetDir, const std::string& file, const std::string& name)
      : assetDir_(assetDir), file_(file), root_{&file_, "", ""}, out_(name) {}

  json read() {
    json doc = parse();
    keys(doc, root_, {"terrain", "start", "route", "finish"},
         {"text", "surfaces", "coins", "boxes", "obstacles", "bridges", "fallZones", "scenery",
          "water", "medals", "sky", "sun", "playArea"});
    // Has to run before anything is placed: it fills ground_, which onMap() asks about the start,
    // route, finish, bridge, coin, box and obstacle positions. Until then ground_ is 0 wide and 0
    // long and would refuse all but the origin.
    terrain(doc["terrain"], root_ / "terrain");
    look(doc, root_);
    surfaces(doc, root_);
    out_.instruction(doc.contains("text") ? text(doc["text"], root_ / "text") : "");
    start(doc["start"], root_ / "start");
    route(doc["route"], root_ / "route");
    // Comes after route(), which has by then proved that each route point is three numbers in
    // range; playArea() reads those entries raw, without checking them again.
    if (doc.contains("playArea")) playArea(doc["playArea"], doc["route"], root_ / "playArea");
    finish(doc["finish"], root_ / "finish");
    if (doc.contains("medals")) medals(doc["medals"], root_ / "medals");
    const json& bridges = list(doc, "bridges", root_);
    for (size_t i = 0; i < bridges.size(); ++i) bridge(bridges[i], root_ / "bridges" / i);
    const json& coins = list(doc, "coins", root_);
    for (size_t i = 0; i < coins.size(); ++i) {
      // The third number is optional, and a coin without it gets a lift of 1.3: [10, 20] reads as
      // [10, 20, 1.3]. The coin boxes below do the same with 1.2.
      auto v = numbers(coins[i], root_ / "coins" / i, 2, 3, "a coin [x, z] or [x, z, lift]");
      onMap({v[0], v[1]}, root_ / "coins" / i);
      out_.coin({v[0], v[1]}, v.size() > 2 ? v[2] : 1.3f);
    }
    const json& boxes = list(doc, "boxes", root_);
    for (size_t i = 0; i < boxes.size(); ++i) {
      auto v = numbers(boxes[i], root_ / "boxes" / i, 2, 3, "a coin box [x, z] or [x, z, lift]");
      onMap({v[0], v[1]}, root_ / "boxes" / i);
      out_.coinBox({v[0], v[1]}, v.size() > 2 ? v[2] : 1.2f);
    }
    const json& obstacles = list(doc, "obstacles", root_);
    for (size_t i = 0; i < obstacles.size(); ++i) obstacle(obstacles[i], root_ / "obstacles" / i);
    const json& falls = list(doc, "fallZones", root_);
    for (size_t i = 0; i < falls.size(); ++i) {
      At at = root_ / "fallZones" / i;
      keys(falls[i], at, {"at", "size"}, {});
      // The middle number is a height in the world, not a lift over the ground. There is no
      // onMap() check here, so a zone may lie beyond the terrain's edge.
      auto p = numbers(falls[i]["at"], at / "at", 3, 3, "a world position [x, y, z]");
      auto s = numbers(falls[i]["size"], at / "size", 3, 3, "a size [x, y, z]");
      out_.fallZone({p[0], p[1], p[2]}, {s[0], s[1], s[2]});
    }
    const json& water = list(doc, "water", root_);
    // Like the fall zones, water is held only to its number ranges and not to the terrain, so it
    // may reach past the edge.
    for (size_t i = 0; i < water.size(); ++i) {
      At at = root_ / "water" / i;
      keys(water[i], at, {"at", "size", "level"}, {});
      auto s = numbers(water[i]["size"], at / "size", 2, 2, "a size [x, z]");
      out_.water(ground(water[i]["at"], at / "at"), {s[0], s[1]},
                 number(water[i]["level"], at / "level"));
    }
    const json& scenery = list(doc, "scenery", root_);
    for (size_t i = 0; i < scenery.size(); ++i) sceneryArea(scenery[i], root_ / "scenery" / i);
    return out_.finish();
  }

 private:
  // The same size and nesting limits as a scene file.
  json parse() {
    BoundedRead in = readBoundedFile(assetDir_ / file_, kMaxLevelFileBytes);
    if (!in.ok) root_.fail("cannot read the level file (" + in.error + ")");
    return parseJsonDocument(file_, in.bytes);
  }

  // Images are named relative to the level file.
  std::string beside(const std::string& name) const {
    // For the level file "levels/level_1.json" the name "hills.png" becomes "levels/hills.png",
    // and "../images/hills.png" becomes "images/hills.png". The result is relative to assetDir_,
    // as file_ is.
    return (fs::path(file_).parent_path() / name).lexically_normal().generic_string();
  }

  void terrain(const json& j, const At& at) {
    keys(j, at, {"heightmap", "surfacemap", "size", "height"}, {"length"});
    std::string heightmap = beside(text(j["heightmap"], at / "heightmap"));
    std::string surfacemap = beside(text(j["surfacemap"], at / "surfacemap"));
    float size = number(j["size"], at / "size");
    // A long, narrow level gives its length along Z apart; the ground is square without it.
    float length = j.contains("length") ? number(j["length"], at / "length") : size;
    float height = number(j["height"], at / "height");
    std::string error;
    // Looked for before load() so that a wrong name is told apart from a picture that is there but
    // is refused.
    if (!fs::is_regular_file(assetDir_ / heightmap))
      (at / "heightmap").fail("expected a heightmap PNG, found no file " + heightmap);
    if (!ground_.load(assetDir_ / heightmap, size, length, height, error))
      (at / "heightmap").fail(error);
    surfaceMap(surfacemap, at / "surfacemap");
    // Reached only when both images have passed their checks. The paths handed on are the ones
    // relative to assetDir_, while the checks above opened the full ones.
    out_.terrain(ground_, heightmap, surfacemap);
  }

  void surfaces(const json& doc, const At& root) {
    const json& s = list(doc, "surfaces", root);
    // "surfaces" stands among the optional keys in read(), so leaving it out arrives here as an
    // empty list and is refused in the same words as an empty list in the file.
    if (s.empty()) (root / "surfaces").fail("expected at least one surface");
    std::vector<LevelPieces::Surface> out;
    for (size_t i = 0; i < s.size(); ++i) {
      At at = root / "surfaces" / i;
      keys(s[i], at, {"name", "paint"}, {"grip", "rolling", "drag", "picture"});
      LevelPieces::Surface f;
      f.name = text(s[i]["name"], at / "name");
      auto paint = numbers(s[i]["paint"], at / "paint", 3, 3, "a paint colour [r, g, b] (0-255)");
      f.paint = {paint[0] / 255, paint[1] / 255, paint[2] / 255, 1};
      // Grip, rolling and drag keep the values LevelPieces::Surface starts with when the file
      // leaves them out.
      if (s[i].contains("grip")) f.grip = number(s[i]["grip"], at / "grip");
      if (s[i].contains("rolling")) f.rolling = number(s[i]["rolling"], at / "rolling");
      if (s[i].contains("drag")) f.drag = number(s[i]["drag"], at / "drag");
      // The ground is drawn with the surface's picture where the game has one by that name (or
      // by the name the level gives: a look of its own for the same way of driving).
      if (s[i].contains("picture")) {
        std::string name = text(s[i]["picture"], at / "picture");
        // With no slash, backslash or dot the name can only mean a file directly in
        // images/terrain/. It is given without its ending: "grass" may pass, "grass.png" is
        // refused. A picture asked for by name has to exist.
        if (name.empty() || name.find_first_of("/\\.") != std::string::npos ||
            !fs::is_regular_file(assetDir_ / ("images/terrain/" + name + ".png")))
          (at / "picture").expected("the name of a picture in images/terrain/", s[i]["picture"]);
        f.picture = "images/terrain/" + name + ".png";
      } else {
        // Without "picture" the surface's own name is tried, and here a missing file is no fault:
        // f.picture stays as it was and the surface is still added.
        std::string picture = "images/terrain/" + f.name + ".png";
        if (f.name.find_first_of("/\\.") == std::string::npos &&
            fs::is_regular_file(assetDir_ / picture))
          f.picture = picture;
      }
      out.push_back(f);
    }
    out_.surfaces(out);
  }

  // Decoded here, once, so that a picture the decoder refuses is a refusal of the level file
  // rather than a ground without surfaces.
  void surfaceMap(const std::string& relative, const At& at) const {
    const fs::path path = assetDir_ / relative;
    const std::string file = fs::path(relative).filename().generic_string();
    const std::string rule =
        "an RGB PNG of at most " + std::to_string(kMaxSurfaceMapSide) + " pixels a side";
    if (!fs::is_regular_file(path)) at.fail("expected " + rule + ", found no file " + file);
    int w = 0, h = 0, channels = 0;
    // stbi_info() reads the header only, so the size can be checked before memory is spent on
    // decoding. The decoder's reason is used only when the signature matched; otherwise the
    // decoder was not asked, and its reason would belong to an earlier picture.
    if (!isPngFile(path) || !stbi_info(path.string().c_str(), &w, &h, &channels))
      at.fail("expected " + rule + ", found " + file + " unreadable (" +
              (isPngFile(path) ? pictureFailure() : std::string("not a PNG file")) + ")");
    if (w > kMaxSurfaceMapSide || h > kMaxSurfaceMapSide)
      at.fail("expected " + rule + ", found " + file + " of " + std::to_string(w) + "x" +
              std::to_string(h) + " pixels");
    // The full decode finds damage that the header does not show. Only its success counts: the
    // pixels are freed at once, and out_.terrain() is given the file's path instead.
    stbi_uc* px = stbi_load(path.string().c_str(), &w, &h, &channels, 3);
    if (!px)
      at.fail("expected " + rule + ", found " + file + " damaged (" + pictureFailure() + ")");
    stbi_image_free(px);
  }

  // The level's sky, fog and sun (each optional: the usual clear day without them).
  void look(const json& doc, const At& root) {
    LevelPieces::Look l;
    if (doc.contains("sky")) {
      At at = root / "sky";
      const json& j = doc["sky"];
      keys(j, at, {}, {"color", "fog"});
      if (j.contains("color")) l.sky = colour(j["color"], at / "color");
      if (j.contains("fog")) l.fog = number(j["fog"], at / "fog");
    }
    if (doc.contains("sun")) {
      At at = root / "sun";
      const json& j = doc["sun"];
      keys(j, at, {}, {"pitch", "yaw", "color", "ambient"});
      if (j.contains("pitch")) l.sunPitch = number(j["pitch"], at / "pitch");
      if (j.contains("yaw")) l.sunYaw = number(j["yaw"], at / "yaw");
      if (j.contains("color")) l.sunColor = colour(j["color"], at / "color");
      if (j.contains("ambient")) l.ambient = colour(j["ambient"], at / "ambient");
    }
    // Called even when the file has neither "sky" nor "sun"; whatever was not given then carries
    // the values LevelPieces::Look starts with.
    out_.look(l);
  }

  void onMap(Vec2 p, const At& at) const {
    // The edge itself counts as inside: on a terrain of size 200, x = 100 passes and x = 100.5 is
    // refused.
    if (!ground_.inside(p)) at.fail("expected a position on the terrain, found one off its edge");
  }

  void start(const json& j, const At& at) {
    keys(j, at, {"at"}, {"yaw"});
    Vec2 p = ground(j["at"], at / "at");
    onMap(p, at / "at");
    out_.start(p, j.contains("yaw") ? number(j["yaw"], at / "yaw") : 0);
  }

  void route(const json& j, const At& at) {
    if (!j.is_array() || j.size() < 2) at.expected("a list of at least two points", j);
    // The route asks for its cap here rather than through list(), which would let a route of no
    // points or one point pass.
    if (j.size() > listCap("route"))
      at.fail("expected at most " + std::to_string(listCap("route")) + " points, found " +
              std::to_string(j.size()));
    std::vector<Vec2> points;
    std::vector<float> speeds;
    for (size_t i = 0; i < j.size(); ++i) {
      // Points and speeds are filled in step, so index i means the same route point in both lists
      // handed to out_.route().
      auto v = numbers(j[i], at / i, 3, 3, "a route point [x, z, speed]");
      onMap({v[0], v[1]}, at / i);
      points.push_back({v[0], v[1]});
      speeds.push_back(v[2]);
    }
    out_.route(points, speeds);
  }

  // The ground a vehicle may drive on; the route lies within it.
  void playArea(const json& j, const json& route, const At& at) {
    auto a = numbers(j, at, 4, 4, "an area [x0, z0, x1, z1]");
    Vec2 from{a[0], a[1]}, to{a[2], a[3]};
    // Corners in the wrong order are refused here, not sorted as a scenery area's are, and so is
    // an area without width or depth.
    if (!(from.x < to.x && from.y < to.y)) at.expected("x0 under x1 and z0 under z1", j);
    // The terrain is a rectangle with its sides along the axes, so two opposite corners on it put
    // the whole area on it.
    onMap(from, at);
    onMap(to, at);
    for (size_t i = 0; i < route.size(); ++i) {
      float x = route[i][0], z = route[i][1];
      if (x < from.x || x > to.x || z < from.y || z > to.y)
        at.fail("expected an area holding the whole route, found route point " + std::to_string(i) +
                " outside it");
    }
    out_.playArea(from, to);
  }

  void finish(const json& j, const At& at) {
    keys(j, at, {"at"}, {"yaw", "width"});
    Vec2 p = ground(j["at"], at / "at");
    onMap(p, at / "at");
    out_.finishGate(p, j.contains("yaw") ? number(j["yaw"], at / "yaw") : 0,
                    j.contains("width") ? number(j["width"], at / "width") : 12);
  }

  // Seconds of the run timer; gold is the faster of the two.
  void medals(const json& j, const At& at) {
    keys(j, at, {"silver", "gold"}, {});
    const float silver = number(j["silver"], at / "silver");
    const float gold = number(j["gold"], at / "gold");
    if (!(gold < silver)) (at / "gold").expected("a time under the silver one", j["gold"]);
    // From seconds to whole milliseconds: 61.5 becomes 61500. Rounded rather than cut, because a
    // decimal held as a float may lie just under the millisecond it stands for.
    out_.medals(static_cast<int>(std::lround(silver * 1000)),
                static_cast<int>(std::lround(gold * 1000)));
  }

  void obstacle(const json& j, const At& at) {
    keys(j, at, {"kind", "at", "size"}, {"yaw", "pitch", "lift"});
    LevelPieces::Obstacle o;
    o.kind = text(j["kind"], at / "kind");
    if (!LevelPieces::knownObstacle(o.kind))
      (at / "kind").expected(std::string("one of ") + LevelPieces::obstacleKinds(), j["kind"]);
    // The && keeps the count to movable kinds: for any other kind ++movable_ is not evaluated. The
    // count runs over the level's whole obstacle list, and the obstacle that goes past the cap is
    // the one named.
    if (LevelPieces::movableObstacle(o.kind) && ++movable_ > kMaxMovableObstacles)
      (at / "kind")
          .fail("expected at most " + std::to_string(kMaxMovableObstacles) +
                " crates and barrels in a level (the physics moves each one)");
    o.at = ground(j["at"], at / "at");
    onMap(o.at, at / "at");
    auto s = numbers(j["size"], at / "size", 3, 3, "a size [x, y, z] in metres");
    o.size = {s[0], s[1], s[2]};
    if (j.contains("yaw")) o.yaw = number(j["yaw"], at / "yaw");
    if (j.contains("pitch")) o.pitch = number(j["pitch"], at / "pitch");
    if (j.contains("lift")) o.lift = number(j["lift"], at / "lift");
    out_.obstacle(o);
  }

  void bridge(const json& j, const At& at) {
    keys(j, at, {"at", "length"}, {"yaw", "width"});
    Vec2 p = ground(j["at"], at / "at");
    onMap(p, at / "at");
    out_.bridge(p, j.contains("yaw") ? number(j["yaw"], at / "yaw") : 0,
                number(j["length"], at / "length"),
                j.contains("width") ? number(j["width"], at / "width") : 8);
  }

  void sceneryArea(const json& j, const At& at) {
    keys(j, at, {"kind", "area", "count"}, {"seed", "clearance"});
    LevelPieces::Scatter s;
    s.kind = text(j["kind"], at / "kind");
    if (!LevelPieces::knownScenery(s.kind))
      (at / "kind").expected(std::string("one of ") + LevelPieces::sceneryKinds(), j["kind"]);
    auto a = numbers(j["area"], at / "area", 4, 4, "an area [x0, z0, x1, z1]");
    // The corners may come in any order: [50, 10, -50, -10] gives from (-50, -10) to (50, 10). The
    // area is not checked against the terrain here.
    s.from = {std::min(a[0], a[2]), std::min(a[1], a[3])};
    s.to = {std::max(a[0], a[2]), std::max(a[1], a[3])};
    const json& c = j["count"];
    // A count written as 2.0 is refused, since JSON numbers with a fraction part are not integers
    // to the library. An unsigned value too big for int64_t comes out negative and fails the test
    // against 0.
    if (!c.is_number_integer() || c.get<int64_t>() < 0 || c.get<int64_t>() > kMaxSceneryPerArea)
      (at / "count").expected("a whole number from 0 to " + std::to_string(kMaxSceneryPerArea), c);
    s.count = c.get<int>();
    scenery_ += s.count;
    // Tested after each area is added, so the message names the area that took the total past the
    // cap, even when its own count was within the limit for one area.
    if (scenery_ > kMaxScenery)
      (at / "count")
          .fail("expected at most " + std::to_string(kMaxScenery) +
                " pieces of scenery in all the level's areas, found " + std::to_string(scenery_) +
                " so far");
    if (j.contains("seed")) {
      const json& seed = j["seed"];
      if (!seed.is_number_integer() || seed.get<int64_t>() < INT32_MIN ||
          seed.get<int64_t>() > INT32_MAX)
        (at / "seed").expected("a whole number that fits 32 bits", seed);
      s.seed = seed.get<int>();
    }
    if (j.contains("clearance")) s.clearance = number(j["clearance"], at / "clearance");
    out_.scatter(s);
  }

  // A reference, so the path given to the constructor has to outlive the Reader; both callers
  // below use a temporary Reader within one statement.
  const fs::path& assetDir_;
  std::string file_;
  At root_;
  LevelGround ground_;
  LevelPieces out_;
  int64_t scenery_ = 0;
  int movable_ = 0;
};

}  // namespace

std::string readLevelFile(const fs::path& assetDir, const std::string& file,
                          const std::string& name) {
  return Reader(assetDir, file, name).read().dump();
}

void readLevelDocument(const fs::path& assetDir, const std::string& file, const std::string& name,
                       SceneDocument& out) {
  out.json = Reader(assetDir, file, name).read();
}

void registerLevelReader(TypeRegistry& registry) {
  // Ties the "level" key to readLevelDocument, so a registry needs this call before it can serve
  // scene files that place levels.
  registry.addDocumentReader("level", readLevelDocument);
}

}  // namespace vorn
