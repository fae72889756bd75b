// The committed levels as a designer must keep them, measured on what the game reads from them:
// each route runs along the level camera's +Z axis, climbs more from level to level, has logs
// that lie across the road, jumps that every vehicle clears at the route's speed, and a finish
// gate that the touch pedals do not hide from the level camera. Prints the table of measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/level/level_file.h"
#include "core/game_table.h"
#include "engine/base/math.h"

namespace vorn::testing {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

const fs::path kAssets = fs::path(VORN_SOURCE_DIR) / "assets";

json readJson(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in);
}

Vec3 vec3(const json& j) {
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

float flat(Vec3 d) {
  return std::sqrt(d.x * d.x + d.z * d.z);
}

// The list under `key` (an empty one without it), kept in place: pointers into it stay valid.
const json& listOf(const json& o, const char* key) {
  static const json empty = json::array();
  return o.contains(key) ? o[key] : empty;
}

const json* child(const json& o, const std::string& name) {
  for (const json& c : listOf(o, "children"))
    if (c["name"] == name) return &c;
  return nullptr;
}

// One level as the game reads it: the route's points (where the vehicle's origin rides, decks
// included), its target speeds, the finish and the level file's own entries.
struct Level {
  int number = 0;
  json file, objects;
  std::vector<Vec3> points;
  std::vector<float> speeds;

  static Level read(int n) {
    Level l;
    l.number = n;
    const std::string name = "levels/level_" + std::to_string(n) + ".json";
    l.file = readJson(kAssets / name);
    json doc = json::parse(readLevelFile(kAssets, name, "Level" + std::to_string(n)));
    l.objects = doc["objects"][0];
    const json& route = l.objects["components"][0];
    for (const json& p : route["Points"]) l.points.push_back(vec3(p));
    for (const json& v : route["Speeds"]) l.speeds.push_back(v.get<float>());
    return l;
  }

  // Distance along the route at each point.
  std::vector<float> along() const {
    std::vector<float> s{0};
    for (size_t i = 1; i < points.size(); ++i)
      s.push_back(s.back() + flat(points[i] - points[i - 1]));
    return s;
  }

  // Height of the route `at` metres along it, between its points.
  float heightAt(float at) const {
    std::vector<float> s = along();
    for (size_t i = 1; i < s.size(); ++i)
      if (s[i] >= at) {
        float t = (at - s[i - 1]) / std::max(1e-4f, s[i] - s[i - 1]);
        return points[i - 1].y + (points[i].y - points[i - 1].y) * t;
      }
    return points.back().y;
  }

  float length() const { return along().back(); }

  // The steepest climb or descent over 20 m of route, in degrees.
  float steepest20() const {
    float worst = 0;
    for (float a = 0; a + 20 <= length(); a += 1)
      worst = std::max(worst, std::fabs(heightAt(a + 20) - heightAt(a)));
    return std::atan2(worst, 20.0f) / kDegToRad;
  }

  // Metres climbed from the start to the finish (every rise, metre by metre).
  float totalClimb() const {
    float up = 0;
    for (float a = 0; a + 1 <= length(); a += 1)
      up += std::max(0.0f, heightAt(a + 1) - heightAt(a));
    return up;
  }

  // The share of the route's length heading within `degrees` of +Z.
  float shareAlongZ(float degrees) const {
    float within = 0, all = 0;
    for (size_t i = 1; i < points.size(); ++i) {
      Vec3 d = points[i] - points[i - 1];
      float len = flat(d), heading = std::atan2(std::fabs(d.x), d.z) / kDegToRad;
      all += len;
      if (heading <= degrees) within += len;
    }
    return all > 0 ? within / all : 0;
  }

  // Index of the route point nearest to ground position (x, z).
  size_t nearest(float x, float z) const {
    size_t best = 0;
    for (size_t i = 1; i < points.size(); ++i)
      if (flat(points[i] - Vec3{x, 0, z}) < flat(points[best] - Vec3{x, 0, z})) best = i;
    return best;
  }
};

std::vector<Level> allLevels() {
  std::vector<Level> out;
  for (int n = 1; n <= game::kLevelCount; ++n) out.push_back(Level::read(n));
  return out;
}

const std::vector<Level>& levels() {
  static const std::vector<Level> all = allLevels();
  return all;
}

TEST(LevelDesign, RoutesRunAlongTheCameraAxisAndClimbMoreLevelByLevel) {
  std::printf("level | route m | steepest 20 m | total climb m | within 40 deg of +Z | look\n");
  float before = 0;
  for (const Level& l : levels()) {
    SCOPED_TRACE("level " + std::to_string(l.number));
    const float steep = l.steepest20(), climb = l.totalClimb(), share = l.shareAlongZ(40);
    // The look is named in the file's comment, as its first words in brackets.
    const std::string comment = l.file.value("comment", "");
    const size_t open = comment.find('('), close = comment.find(')');
    const std::string look = open < close && close != std::string::npos
                                 ? comment.substr(open + 1, close - open - 1)
                                 : "-";
    std::printf("%5d | %7.0f | %9.1f deg | %13.1f | %18.0f %% | %s\n", l.number, l.length(), steep,
                climb, share * 100, look.c_str());
    EXPECT_GE(share, 0.8f) << "the level camera looks along +Z: keep the route within 40 degrees";
    EXPECT_LE(steep, 30.0f) << "no vehicle climbs steeper than 30 degrees";
    if (l.number == 1) {
      EXPECT_GE(steep, 6.0f);
      EXPECT_GE(climb, 12.0f);
      EXPECT_LE(climb, 25.0f) << "the first level rolls gently";
    } else {
      EXPECT_GE(climb, 0.8f * before) << "the climbing grows over the levels";
    }
    if (l.number >= 8) {
      EXPECT_GE(steep, 20.0f) << "the last levels climb 20-30 degree pitches";
    }
    if (l.number == game::kLevelCount) {
      EXPECT_GE(climb, 80.0f);
    }
    before = climb;
  }
}

// A level whose text promises logs has logs, and every log lies across the road and reaches past
// both its edges, so that a vehicle on the route climbs over it rather than passing beside it.
TEST(LevelDesign, LogsLieAcrossTheRoad) {
  for (const Level& l : levels()) {
    SCOPED_TRACE("level " + std::to_string(l.number));
    int logs = 0;
    for (const json& o : l.file.value("obstacles", json::array())) {
      if (o["kind"] != "log") continue;
      ++logs;
      size_t i = l.nearest(o["at"][0], o["at"][1]);
      size_t j = std::min(i + 1, l.points.size() - 1), k = j == i ? i - 1 : i;
      Vec3 d = l.points[j] - l.points[k];
      float road = std::atan2(d.x, d.z) / kDegToRad;
      float across = std::fabs(std::remainder(o.value("yaw", 0.0f) - road, 180.0f));
      EXPECT_LT(across, 30.0f) << "a log lies across its yaw: give it the road's heading";
      EXPECT_GE(o["size"][0].get<float>(), 8.0f) << "a log reaches across the road";
    }
    if (l.file["text"].get<std::string>().find("logs") != std::string::npos) {
      EXPECT_GE(logs, 2);
    }
  }
}

// "Everything at once" has a bridge and water, a jump, mud, logs and rocks.
TEST(LevelDesign, TheLastLevelHasEverything) {
  const Level& l = levels().back();
  EXPECT_FALSE(l.file.value("bridges", json::array()).empty());
  EXPECT_FALSE(l.file.value("water", json::array()).empty());
  std::vector<std::string> kinds;
  for (const json& o : l.file["obstacles"]) kinds.push_back(o["kind"]);
  for (const char* k : {"ramp", "log", "rock", "crate"})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end()) << k;
}

// Every ramp flies each vehicle over the dip after it: at the route's target speed there (which
// each vehicle's top speed reaches) the flight from the lip lands on ground as high as the
// takeoff's, past the last of the dip. Prints the table of jumps.
TEST(LevelDesign, EveryJumpIsClearedByEveryVehicle) {
  const json vehicles = readJson(kAssets / "scenes/gameplay/vehicles.json");
  std::vector<std::pair<std::string, float>> tops;
  for (const json& o : vehicles["objects"])
    for (const json& c : o.value("components", json::array()))
      if (c.contains("topSpeed")) tops.push_back({o["name"], c["topSpeed"].get<float>()});
  ASSERT_EQ(tops.size(), static_cast<size_t>(game::kVehicleCount));
  std::printf("level | jump at m | speed m/s | flies m | dip ends m |");
  for (auto& [name, top] : tops) std::printf(" %s |", name.c_str());
  std::printf("\n");
  int jumps = 0;
  for (const Level& l : levels()) {
    for (const json& o : l.file.value("obstacles", json::array())) {
      if (o["kind"] != "ramp") continue;
      SCOPED_TRACE("level " + std::to_string(l.number) + " ramp at " + o["at"].dump());
      ++jumps;
      const float pitch = o.value("pitch", 0.0f) * kDegToRad, len = o["size"][2];
      const size_t i = l.nearest(o["at"][0], o["at"][1]);
      const float speed = l.speeds[i];
      std::vector<float> s = l.along();
      // Taking off from the ground before the ramp's foot, from its lip `rise` metres higher.
      const float foot = s[i] - len * 0.5f * std::cos(pitch), lip = foot + len * std::cos(pitch);
      const float ground = l.heightAt(foot - 2);
      const float rise = len * std::sin(pitch);
      // The flight of the vehicle's origin from the lip, over the route's heights.
      const float vx = speed * std::cos(pitch), vy = speed * std::sin(pitch), g = 9.81f;
      const float fall = (vy + std::sqrt(vy * vy + 2 * g * rise)) / g;
      const float flies = vx * fall;
      float dipEnd = lip;
      for (float a = foot; a < lip + 30; a += 0.5f)
        if (l.heightAt(a) < ground - 0.15f) dipEnd = a;
      std::printf("%5d | %9.0f | %9.1f | %7.1f | %10.1f |", l.number, lip, speed, flies,
                  dipEnd - lip);
      for (auto& [name, top] : tops) {
        const bool clears = top >= speed && flies >= dipEnd - lip + 1.5f;
        std::printf(" %s |", clears ? "clears" : "SHORT");
        EXPECT_TRUE(clears) << name << " (top speed " << top << " m/s)";
      }
      std::printf("\n");
      EXPECT_LT(std::fabs(l.heightAt(lip + flies + 4) - ground), 0.3f)
          << "lands on level ground, found " << l.heightAt(lip + flies + 4) << " m against "
          << ground << " m";
    }
  }
  EXPECT_GE(jumps, 3);
}

// The level camera rides at its fixed offset behind the vehicle looking along +Z; over the last
// 60 m of the route, neither post of the finish gate is hidden behind a touch control (the
// pedals and the steering buttons), on a 16:9 screen or a long phone screen.
TEST(LevelDesign, TheFinishGateIsNotHiddenBehindThePedals) {
  const json vehicles = readJson(kAssets / "scenes/gameplay/vehicles.json");
  const json* cam = nullptr;
  std::function<void(const json&)> find = [&](const json& o) {
    if (o.value("name", "") == "FollowCamera") cam = &o;
    for (const json& c : listOf(o, "children")) find(c);
  };
  for (const json& o : vehicles["objects"])
    if (!cam) find(o);
  ASSERT_NE(cam, nullptr);
  const Vec3 offset = vec3((*cam)["position"]);
  const float pitch = (*cam)["rotation"][0].get<float>() * kDegToRad;
  float fov = 60;
  for (const json& c : cam->value("components", json::array()))
    if (c["type"] == "Camera") fov = c.value("fieldOfView", 60.0f);

  // The touch controls' rects, in reference pixels from the bottom left (anchors at the corners).
  struct Rect {
    std::string name;
    float ax, ay, px, py, ox, oy, w, h;
  };
  std::vector<Rect> controls;
  const json hud = readJson(kAssets / "scenes/gameplay/hud.json");
  std::function<void(const json&)> walk = [&](const json& o) {
    const std::string name = o.value("name", "");
    if (name == "Throttle" || name == "Brake" || name == "Left" || name == "Right")
      for (const json& c : o.value("components", json::array()))
        if (c["type"] == "Rect") {
          auto v = [&](const char* k, size_t i, float d) {
            return c.contains(k) ? c[k][i].get<float>() : d;
          };
          controls.push_back({name, v("anchor", 0, 0.5f), v("anchor", 1, 0.5f), v("pivot", 0, 0.5f),
                              v("pivot", 1, 0.5f), v("offset", 0, 0), v("offset", 1, 0),
                              v("size", 0, 100), v("size", 1, 100)});
        }
    for (const json& c : listOf(o, "children")) walk(c);
  };
  for (const json& o : hud["objects"]) walk(o);
  ASSERT_EQ(controls.size(), 4u);

  const std::array<std::pair<float, float>, 2> screens{{{1280, 720}, {2400, 1080}}};
  for (const Level& l : levels()) {
    SCOPED_TRACE("level " + std::to_string(l.number));
    const json* gate = child(l.objects, "Finish");
    ASSERT_NE(gate, nullptr);
    const Vec3 centre = vec3((*gate)["position"]);
    const float yaw = (*gate)["rotation"][1].get<float>() * kDegToRad;
    const Vec3 right{std::cos(yaw), 0, -std::sin(yaw)};
    std::vector<float> s = l.along();
    for (const char* postName : {"PostL", "PostR"}) {
      const json* post = child(*gate, postName);
      ASSERT_NE(post, nullptr);
      const Vec3 local = vec3((*post)["position"]), size = vec3((*post)["scale"]);
      for (float before = 3; before <= 60; before += 1) {
        const float at = s.back() - before;
        size_t i = 1;
        while (i + 1 < s.size() && s[i] < at) ++i;
        const float t = (at - s[i - 1]) / std::max(1e-4f, s[i] - s[i - 1]);
        const Vec3 car = l.points[i - 1] + (l.points[i] - l.points[i - 1]) * t;
        const Vec3 eye = car + offset;
        for (auto [width, height] : screens) {
          const float aspect = width / height, tanY = std::tan(fov * 0.5f * kDegToRad);
          const float scale = std::min(width / 1280, height / 720);
          for (float edge : {-0.5f, 0.5f})
            for (float up = -0.5f; up <= 0.5f; up += 0.1f) {
              const Vec3 p = centre + right * (local.x + edge * size.x) +
                             Vec3{0, local.y + up * size.y, 0} - eye;
              // The camera looks along +Z, pitched down.
              const float z = p.z * std::cos(pitch) - p.y * std::sin(pitch);
              const float y = p.y * std::cos(pitch) + p.z * std::sin(pitch);
              if (z < 0.3f) continue;
              const float sx = (p.x / (z * tanY * aspect) + 1) * 0.5f * width;
              const float sy = (y / (z * tanY) + 1) * 0.5f * height;
              for (const Rect& r : controls) {
                const float x0 = r.ax * width + r.ox * scale - r.px * r.w * scale;
                const float y0 = r.ay * height + r.oy * scale - r.py * r.h * scale;
                const bool hidden =
                    sx > x0 && sx < x0 + r.w * scale && sy > y0 && sy < y0 + r.h * scale;
                EXPECT_FALSE(hidden)
                    << postName << " behind " << r.name << " seen from " << before
                    << " m before the gate on a " << width << "x" << height << " screen";
                if (hidden) return;
              }
            }
        }
      }
    }
  }
}

}  // namespace
}  // namespace vorn::testing
