/*
 * Turns an edited level into its three files, reads such files back, and wraps the three in one
 * text for passing around. Encoding takes the highest ground first, because the scale drawn from
 * it goes both into the height samples and into the JSON, and decoding multiplies by that same
 * number. Both reading a level file and checking an encoded one lean on readLevelFile, whose
 * exceptions become one-line messages. Picture names are built from the level's name, so a level
 * taking another name has to go through nameLevelFiles. levelHash leaves those names out, along
 * with medals and comment.
 */
#include "content/editor/level_codec.h"

#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "content/editor/biomes.h"
#include "content/editor/png_write.h"
#include "content/level/level_file.h"
#include "content/level/level_limits.h"
#include "engine/base/bounded_file.h"
#include "engine/scene/json_document.h"
#include "engine/scene/scene_loader.h"

namespace vorn {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Numbers as the level files give them: a few decimals, so that a saved file diffs and reads well.
double tidy(double v, double step = 0.01) {
  // Rounds to the nearest multiple of the step: 12.3456 gives 12.35 with the default step, and
  // 12.3 with 0.1, which the angles use.
  return std::round(v / step) * step;
}
// Vec2's y is the file's z: ground positions are flat pairs, and heights are written apart from
// them as lift or level.
json ground(Vec2 p) {
  return json::array({tidy(p.x), tidy(p.y)});
}
// biomeOf compares a file's sky with the result of this function, so both sides must keep the same
// form: an array of three integers.
json rgb(const std::array<int, 3>& c) {
  return json::array({c[0], c[1], c[2]});
}

// `top` must be the value the height samples were divided by, or the ground comes back at the
// wrong scale. Lists without entries leave no key behind, which is why decodeLevel asks for each
// optional key before reading it.
json levelDocument(const LevelData& d, const std::string& name, float top) {
  const BiomeLook& look = biomeLook(d.biome);
  json doc;
  doc["comment"] = std::string("Made in the level editor (look: ") + biomeName(d.biome) +
                   "). Positions are ground metres [x, z]; route points are [x, z, target speed "
                   "m/s].";
  if (!d.text.empty()) doc["text"] = d.text;
  // Medals go in only as a pair, in seconds: 83500 ms becomes 83.5. One time without the other is
  // dropped.
  if (d.silverMs > 0 && d.goldMs > 0)
    doc["medals"] = {{"silver", d.silverMs / 1000.0}, {"gold", d.goldMs / 1000.0}};
  doc["terrain"] = {{"heightmap", name + "_height.png"},
                    {"surfacemap", name + "_surface.png"},
                    {"size", tidy(d.width())},
                    {"length", tidy(d.length())},
                    {"height", top}};
  doc["sky"] = {{"color", rgb(look.sky)}, {"fog", look.fog}};
  doc["sun"] = {{"pitch", look.sunPitch}, {"yaw", look.sunYaw}};
  // A look without sun colours of its own leaves both keys out of the file.
  if (look.sunColours) {
    doc["sun"]["color"] = rgb(look.sunColor);
    doc["sun"]["ambient"] = rgb(look.ambient);
  }
  json surfaces = json::array();
  // Every paint is listed, used in this level or not. decodeLevel matches pixels against this list
  // and gets the surface back from the name beside the colour.
  for (int i = 0; i < kPaintCount; ++i) {
    const SurfaceDrive& s = surfaceDrive(static_cast<Paint>(i));
    json e = {{"name", paintName(static_cast<Paint>(i))},
              {"paint", rgb(s.paint)},
              {"grip", s.grip},
              {"rolling", s.rolling},
              {"drag", s.drag}};
    if (look.pictures[size_t(i)]) e["picture"] = look.pictures[size_t(i)];
    surfaces.push_back(e);
  }
  doc["surfaces"] = surfaces;
  doc["start"] = {{"at", ground(d.start.at)}, {"yaw", tidy(d.start.yaw, 0.1)}};
  json route = json::array();
  for (const RoutePoint& p : d.route)
    route.push_back({tidy(p.at.x), tidy(p.at.y), tidy(p.speed, 0.1)});
  doc["route"] = route;
  doc["finish"] = {{"at", ground(d.finish.at)},
                   {"yaw", tidy(d.finish.yaw, 0.1)},
                   {"width", tidy(d.finish.width, 0.1)}};
  // The lift is always written as the third number, though pickupsOf also takes entries with only
  // two.
  auto pickups = [](const std::vector<Pickup>& list) {
    json out = json::array();
    for (const Pickup& p : list) out.push_back({tidy(p.at.x), tidy(p.at.y), tidy(p.lift)});
    return out;
  };
  if (!d.coins.empty()) doc["coins"] = pickups(d.coins);
  if (!d.boxes.empty()) doc["boxes"] = pickups(d.boxes);
  // The key does not exist until the first push_back, which turns the null it finds into an array.
  // A level without obstacles therefore has no "obstacles" entry, and the lists below work the
  // same way.
  for (const ObstaclePiece& o : d.obstacles)
    doc["obstacles"].push_back({{"kind", o.kind},
                                {"at", ground(o.at)},
                                {"size", {tidy(o.size.x), tidy(o.size.y), tidy(o.size.z)}},
                                {"yaw", tidy(o.yaw, 0.1)},
                                {"pitch", tidy(o.pitch, 0.1)},
                                {"lift", tidy(o.lift)}});
  for (const BridgePiece& b : d.bridges)
    doc["bridges"].push_back({{"at", ground(b.at)},
                              {"yaw", tidy(b.yaw, 0.1)},
                              {"length", tidy(b.length)},
                              {"width", tidy(b.width)}});
  for (const WaterPiece& w : d.water)
    doc["water"].push_back(
        {{"at", ground(w.at)}, {"size", ground(w.size)}, {"level", tidy(w.level)}});
  for (const LevelData::FallZone& f : d.fallZones)
    doc["fallZones"].push_back({{"at", {tidy(f.at.x), tidy(f.at.y), tidy(f.at.z)}},
                                {"size", {tidy(f.size.x), tidy(f.size.y), tidy(f.size.z)}}});
  if (d.playArea) {
    // Widened to hold every route point (the reader asks for that), within the ground.
    std::array<float, 4> a = *d.playArea;
    // The four numbers are least x, least z, greatest x, greatest z. An area ending at x = 40 with
    // a route point at x = 52 is stretched to 52.
    for (const RoutePoint& p : d.route) {
      a[0] = std::min(a[0], p.at.x);
      a[1] = std::min(a[1], p.at.y);
      a[2] = std::max(a[2], p.at.x);
      a[3] = std::max(a[3], p.at.y);
    }
    // The ground is centred on the origin, so a level 200 m wide reaches from -100 to 100. This
    // has to follow the widening, which could otherwise carry the area past the edge.
    a[0] = std::max(a[0], -d.width() / 2);
    a[1] = std::max(a[1], -d.length() / 2);
    a[2] = std::min(a[2], d.width() / 2);
    a[3] = std::min(a[3], d.length() / 2);
    // Rounded outwards, so that the tidied numbers still hold the route.
    doc["playArea"] = {std::floor(a[0] * 100) / 100, std::floor(a[1] * 100) / 100,
                       std::ceil(a[2] * 100) / 100, std::ceil(a[3] * 100) / 100};
  }
  for (const SceneryArea& s : d.scenery)
    doc["scenery"].push_back(
        {{"kind", s.kind},
         {"area", {tidy(s.from.x), tidy(s.from.y), tidy(s.to.x), tidy(s.to.y)}},
         {"count", s.count},
         {"seed", s.seed},
         {"clearance", tidy(s.clearance)}});
  return doc;
}

}  // namespace

// Heights and surfaces are both expected to hold columns × rows entries, row by row, since the two
// pictures are written with the same width and height.
LevelFiles encodeLevel(const LevelData& d, const std::string& name) {
  // Starting from 0 keeps `top` at 1 or more, so the division below has a divisor even for flat or
  // empty ground. With the highest ground at 12.3 m, `top` is 14.
  float highest = 0;
  for (float h : d.heights) highest = std::max(highest, h);
  // White is the file's "height": a whole metre over the highest ground, as the game's levels.
  const float top = std::ceil(highest + 1);
  std::vector<uint16_t> samples(d.heights.size());
  // Stores each height as a share of `top` in 16 bits: 7 m under a top of 14 is 32767.5, rounded
  // to 32768. Ground below zero cannot be expressed and is clamped to 0.
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] =
        static_cast<uint16_t>(std::clamp(std::lround(d.heights[i] / top * 65535.0f), 0L, 65535L));
  // One pixel of three bytes per ground sample, in the exact paint the level file lists for that
  // surface, so that decoding finds a distance of zero.
  std::vector<uint8_t> paint(d.surfaces.size() * 3);
  for (size_t i = 0; i < d.surfaces.size(); ++i) {
    const auto& c = surfaceDrive(d.surfaces[i]).paint;
    for (size_t k = 0; k < 3; ++k) paint[i * 3 + k] = static_cast<uint8_t>(c[k]);
  }
  LevelFiles f;
  // The JSON library keeps object keys sorted, so the text does not depend on the order in which
  // levelDocument sets them. dump throws when a string in the level is not valid UTF-8.
  f.levelJson = levelDocument(d, name, top).dump(1) + "\n";
  f.heightPng = pngGray16(d.columns, d.rows, samples);
  f.surfacePng = pngRgb(d.columns, d.rows, paint);
  return f;
}

namespace {

// The look whose sky a level file has; the first look when none matches.
Biome biomeOf(const json& doc) {
  // The file has no entry for the biome itself, only the colours it led to, so the sky has to
  // match exactly in all three numbers. Of two looks with the same sky, the lower-numbered would
  // be found.
  if (doc.contains("sky") && doc["sky"].contains("color"))
    for (int b = 0; b < kBiomeCount; ++b)
      if (doc["sky"]["color"] == rgb(biomeLook(static_cast<Biome>(b)).sky))
        return static_cast<Biome>(b);
  return Biome::Meadow;
}

// Takes the first two numbers and ignores the rest, so route points and pickups, which carry a
// third, can be passed whole.
Vec2 vec2(const json& j) {
  return {j[0].get<float>(), j[1].get<float>()};
}

// `lift` stands in for entries of two numbers. A missing key gives an empty list.
std::vector<Pickup> pickupsOf(const json& doc, const char* key, float lift) {
  std::vector<Pickup> out;
  if (doc.contains(key))
    for (const json& p : doc[key])
      out.push_back({vec2(p), p.size() > 2 ? p[2].get<float>() : lift});
  return out;
}

}  // namespace

std::optional<LevelData> decodeLevel(const fs::path& levelJson, const fs::path& assetDir,
                                     std::string* error) {
  // Made absolute so that parent_path gives a real folder even for a bare file name; the pictures
  // are looked up there.
  const fs::path file = fs::absolute(levelJson);
  // The reader's checks first: what it accepts, the editor can read without checking again.
  try {
    // The result is dropped, as only the exception matters here. The code below indexes a const
    // document, where a missing key is undefined behaviour instead of an error, so this check must
    // stay ahead of it.
    readLevelFile(assetDir, file.string(), "EditorCheck");
  } catch (const std::exception& e) {
    *error = e.what();
    return std::nullopt;
  }
  BoundedRead in = readBoundedFile(file, kMaxLevelFileBytes);
  const json doc = parseJsonDocument(file.string(), in.bytes);
  const json& t = doc["terrain"];
  LevelData d;
  // Picture names are relative to the level file's own folder, not to the asset folder.
  const fs::path heightmap = file.parent_path() / t["heightmap"].get<std::string>();
  const fs::path surfacemap = file.parent_path() / t["surfacemap"].get<std::string>();
  int w = 0, h = 0, n = 0;
  // The last argument makes stb convert to one channel here and three below, whatever the picture
  // holds. `n` and `sn` receive the pictures' own channel counts and are not used further.
  stbi_us* hp = stbi_load_16(heightmap.string().c_str(), &w, &h, &n, 1);
  int sw = 0, sh = 0, sn = 0;
  stbi_uc* sp = stbi_load(surfacemap.string().c_str(), &sw, &sh, &sn, 3);
  // Either load may fail alone, so the picture that did arrive has to be freed before leaving.
  if (!hp || !sp) {
    if (hp) stbi_image_free(hp);
    if (sp) stbi_image_free(sp);
    *error = file.string() + ": the pictures could not be read again";
    return std::nullopt;
  }
  d.columns = w;
  d.rows = h;
  // Samples lie on both edges, so w of them span w - 1 gaps: 101 columns over 200 m are 2 m apart.
  // The spacing comes from "size" alone; "length" is not read.
  d.spacing = t["size"].get<float>() / float(w - 1);
  const float top = t["height"].get<float>();
  d.heights.resize(size_t(w) * size_t(h));
  // The reverse of encodeLevel's scaling: 32768 under a top of 14 gives about 7.0001 m, so a
  // height may shift by a tiny part of `top` on a round trip.
  for (size_t i = 0; i < d.heights.size(); ++i) d.heights[i] = float(hp[i]) / 65535.0f * top;
  // Each sample takes the surface the nearest pixel is painted, by the nearest paint the file
  // lists, known to the editor by the surface's name.
  std::vector<std::pair<std::array<int, 3>, Paint>> paints;
  // A surface whose name the editor does not know still takes part in the colour match, but its
  // pixels become grass.
  for (const json& s : doc["surfaces"])
    paints.push_back(
        {{s["paint"][0].get<int>(), s["paint"][1].get<int>(), s["paint"][2].get<int>()},
         paintNamed(s["name"].get<std::string>()).value_or(Paint::Grass)});
  d.surfaces.resize(d.heights.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The surface map may differ in size from the heightmap, so sample positions are scaled:
      // with 101 samples over 202 pixels, x = 50 reads pixel 100.
      const int px = std::min(sw - 1, x * sw / w), py = std::min(sh - 1, y * sh / h);
      const stbi_uc* c = sp + (size_t(py) * size_t(sw) + size_t(px)) * 3;
      // Larger than any squared distance between two 8-bit colours (3 × 255² = 195075), so the
      // first paint is always taken. The strict comparison below leaves a tie with the surface
      // listed earlier.
      int best = 1 << 30;
      Paint found = Paint::Grass;
      for (const auto& [paint, kind] : paints) {
        const int dr = c[0] - paint[0], dg = c[1] - paint[1], db = c[2] - paint[2];
        if (dr * dr + dg * dg + db * db < best) {
          best = dr * dr + dg * dg + db * db;
          found = kind;
        }
      }
      d.surfaces[size_t(y) * size_t(w) + size_t(x)] = found;
    }
  // stb owns this memory, and the last reads of both pictures are in the loop above; everything
  // after works from the JSON.
  stbi_image_free(hp);
  stbi_image_free(sp);

  d.biome = biomeOf(doc);
  if (doc.contains("text")) d.text = doc["text"];
  // Keys read through value() are optional and fall back to the number given here; those read with
  // [] must be present.
  d.start = {vec2(doc["start"]["at"]), doc["start"].value("yaw", 0.f)};
  for (const json& p : doc["route"]) d.route.push_back({vec2(p), p[2].get<float>()});
  const json& f = doc["finish"];
  d.finish = {vec2(f["at"]), f.value("yaw", 0.f), f.value("width", 12.f)};
  // The last numbers are the lifts for entries that give none, and differ between coins and boxes.
  d.coins = pickupsOf(doc, "coins", 1.3f);
  d.boxes = pickupsOf(doc, "boxes", 1.2f);
  if (doc.contains("obstacles"))
    for (const json& o : doc["obstacles"])
      d.obstacles.push_back(
          {o["kind"],
           vec2(o["at"]),
           {o["size"][0].get<float>(), o["size"][1].get<float>(), o["size"][2].get<float>()},
           o.value("yaw", 0.f),
           o.value("pitch", 0.f),
           o.value("lift", 0.f)});
  if (doc.contains("bridges"))
    for (const json& b : doc["bridges"])
      d.bridges.push_back(
          {vec2(b["at"]), b.value("yaw", 0.f), b["length"].get<float>(), b.value("width", 8.f)});
  if (doc.contains("water"))
    for (const json& wt : doc["water"])
      d.water.push_back({vec2(wt["at"]), vec2(wt["size"]), wt["level"].get<float>()});
  if (doc.contains("scenery"))
    for (const json& s : doc["scenery"]) {
      const json& a = s["area"];
      // Any two opposite corners will do in the file: [30, 5, 10, 25] becomes from (10, 5) to (30,
      // 25), so `from` holds the smaller numbers.
      d.scenery.push_back({s["kind"],
                           {std::min(a[0].get<float>(), a[2].get<float>()),
                            std::min(a[1].get<float>(), a[3].get<float>())},
                           {std::max(a[0].get<float>(), a[2].get<float>()),
                            std::max(a[1].get<float>(), a[3].get<float>())},
                           s["count"].get<int>(),
                           s.value("seed", 1),
                           s.value("clearance", 7.f)});
    }
  // Seconds back to whole milliseconds. Rounding matters, since a product a hair under the whole
  // number would lose a millisecond if cut off.
  if (doc.contains("medals")) {
    d.silverMs = int(std::lround(doc["medals"]["silver"].get<double>() * 1000));
    d.goldMs = int(std::lround(doc["medals"]["gold"].get<double>() * 1000));
  }
  if (doc.contains("fallZones"))
    for (const json& f : doc["fallZones"])
      d.fallZones.push_back(
          {{f["at"][0].get<float>(), f["at"][1].get<float>(), f["at"][2].get<float>()},
           {f["size"][0].get<float>(), f["size"][1].get<float>(), f["size"][2].get<float>()}});
  if (doc.contains("playArea")) {
    const json& a = doc["playArea"];
    d.playArea = std::array<float, 4>{a[0].get<float>(), a[1].get<float>(), a[2].get<float>(),
                                      a[3].get<float>()};
  }
  return d;
}

std::string checkLevel(const LevelFiles& files, const std::string& name, const fs::path& assetDir,
                       const fs::path& scratch) {
  // The process id keeps two running editors apart, and the counter keeps calls within one process
  // apart, threads included, so no check writes into another's folder.
  static std::atomic<int> serial{0};
  const fs::path dir = scratch / (".check-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(serial.fetch_add(1)));
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec)
    return "cannot make the folder " + dir.string() + " to check the level in (" + ec.message() +
           ")";
  auto put = [&](const std::string& file, const std::string& bytes) {
    std::ofstream out(dir / file, std::ios::binary);
    out << bytes;
    return bool(out);
  };
  std::string problem;
  // The level JSON must already name its pictures after `name`, as encodeLevel and nameLevelFiles
  // leave it, or the reader will look for pictures that are not in this folder.
  if (!put(name + ".json", files.levelJson) || !put(name + "_height.png", files.heightPng) ||
      !put(name + "_surface.png", files.surfacePng))
    problem = "cannot write the level to " + dir.string() + " to check it";
  else
    try {
      // The level is read from the scratch folder, while `assetDir` stays the real one.
      readLevelFile(assetDir, fs::absolute(dir / (name + ".json")).string(), "EditorCheck");
    } catch (const std::exception& e) {
      problem = e.what();
    }
  // Runs after failed writes and refused levels as well. The error code is ignored, so leftovers
  // that cannot be removed do not change the answer.
  fs::remove_all(dir, ec);
  return problem;
}

void nameLevelFiles(LevelFiles& files, const std::string& name) {
  // With exceptions off, bad text gives a discarded value that is not an object, and the files are
  // left as they were.
  json level = json::parse(files.levelJson, nullptr, false);
  if (!level.is_object() || !level.contains("terrain") || !level["terrain"].is_object()) return;
  level["terrain"]["heightmap"] = name + "_height.png";
  level["terrain"]["surfacemap"] = name + "_surface.png";
  files.levelJson = level.dump(1) + "\n";
}

uint64_t levelHash(const LevelFiles& files) {
  json level = json::parse(files.levelJson, nullptr, false);
  // Text that does not parse to an object is hashed just as it stands, so the function gives an
  // answer for any input.
  std::string text = files.levelJson;
  if (level.is_object()) {
    // Erasing a key that is absent does nothing, so levels with and without medals come out alike.
    level.erase("medals");
    level.erase("comment");
    // The pictures' bytes count, not the names the level is saved under.
    if (level.contains("terrain") && level["terrain"].is_object()) {
      level["terrain"].erase("heightmap");
      level["terrain"].erase("surfacemap");
    }
    // Writing the parsed form again drops indentation and sorts the keys, so a file that was only
    // laid out differently keeps its hash.
    text = level.dump();
  }
  uint64_t h = 1469598103934665603ull;
  // The three parts run through one hash in this order. Changing the order or a constant changes
  // the results, and proofs saved with an earlier hash would no longer match.
  for (const std::string* part : {&std::as_const(text), &files.heightPng, &files.surfacePng})
    for (char c : *part) {
      // char may be signed; without the cast a byte of 0x80 or more would be sign-extended and
      // flip the upper bits too.
      h ^= static_cast<uint8_t>(c);
      h *= 1099511628211ull;
    }
  return h;
}

std::string exportLevelText(const LevelFiles& files, const std::string& name) {
  // The level goes in as an object, not as quoted text, so levelJson must be valid: this parse
  // throws otherwise. The pictures need base64 because JSON strings cannot hold arbitrary bytes.
  json doc = {{"vorn-level", 1},
              {"name", name},
              {"level", json::parse(files.levelJson)},
              {"heightmap", base64Encode(files.heightPng)},
              {"surfacemap", base64Encode(files.surfacePng)}};
  return doc.dump(1) + "\n";
}

std::optional<LevelFiles> importLevelText(const std::string& text, std::string* name,
                                          std::string* error) {
  json doc;
  try {
    doc = parseJsonDocument("the level", text);
  } catch (const std::exception& e) {
    *error = std::string("not a level file: ") + e.what();
    return std::nullopt;
  }
  // The object test comes first because value() throws on anything else. With the types settled
  // here, the string conversions below cannot fail.
  if (!doc.is_object() || doc.value("vorn-level", 0) != 1 || !doc.contains("name") ||
      !doc["name"].is_string() || !doc.contains("level") || !doc["level"].is_object() ||
      !doc.contains("heightmap") || !doc["heightmap"].is_string() || !doc.contains("surfacemap") ||
      !doc["surfacemap"].is_string()) {
    *error =
        "not an exported level: expected {\"vorn-level\": 1, \"name\", \"level\", \"heightmap\", "
        "\"surfacemap\"}";
    return std::nullopt;
  }
  LevelFiles f;
  if (!base64Decode(doc["heightmap"], f.heightPng) ||
      !base64Decode(doc["surfacemap"], f.surfacePng)) {
    *error = "the exported level's pictures are damaged (not base64)";
    return std::nullopt;
  }
  *name = doc["name"];
  // `name` is only written once both pictures have decoded, so a refused text leaves it untouched.
  // Renaming has to follow this line, as it edits levelJson in place and replaces whatever picture
  // names the text carried.
  f.levelJson = doc["level"].dump(1) + "\n";
  nameLevelFiles(f, *name);
  return f;
}

}  // namespace vorn
