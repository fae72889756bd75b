// Level runs from the command line: --autopilot drives a level and keeps its last run beside the
// saves, --record writes the run, --replay repeats it exactly on saves of its own, and a bad,
// cut-off or foreign replay is one message and status 2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "content/drive/replay_file.h"
#include "game_process.h"

namespace vorn::testing {
namespace {

TEST_F(GameTest, AutopilotRunRecordsAndReplaysExactly) {
  const std::string record = (dir() / "run.replay").string();
  GameRun drove = run({"--autopilot", "--level", "2", "--vehicle", "3", "--record", record});
  ASSERT_EQ(drove.status, 0) << drove.err;
  EXPECT_NE(drove.out.find("autopilot: level 2, vehicle 3: finished in "), std::string::npos)
      << drove.out;
  EXPECT_TRUE(std::filesystem::exists(record));
  const auto kept = dir() / "data/replays/level-2.replay";
  ASSERT_TRUE(std::filesystem::exists(kept)) << "the last run of the level is kept";
  EXPECT_EQ(modeOf(kept), 0600u);
  EXPECT_EQ(readFile(kept), readFile(record));

  const std::string saves = readFile(dir() / "data/prefs.sqlite");
  GameRun replayed = run({"--replay", record});
  ASSERT_EQ(replayed.status, 0) << replayed.err << replayed.out;
  EXPECT_NE(replayed.out.find("replay: repeated exactly"), std::string::npos) << replayed.out;
  // The same finish, to the step.
  auto finish = [](const std::string& out) {
    size_t at = out.find("finished in ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find(',', at) - at);
  };
  EXPECT_EQ(finish(replayed.out), finish(drove.out));
  EXPECT_FALSE(finish(drove.out).empty());
  EXPECT_EQ(readFile(dir() / "data/prefs.sqlite"), saves) << "a replay plays on its own saves";
}

// Without --level the autopilot drives the first level the save has not completed: a finished
// run completes its level as a player's does.
TEST_F(GameTest, AutopilotTakesTheNextLevelTheSaveHasNotCompleted) {
  GameRun first = run({"--autopilot"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("autopilot: level 1, vehicle 1: finished"), std::string::npos)
      << first.out;
  GameRun second = run({"--autopilot", "--dump-prefs"});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find("autopilot: level 2, vehicle 1: finished"), std::string::npos)
      << second.out;
  EXPECT_NE(second.out.find("\"Level1\": 1"), std::string::npos) << second.out;
}

// A wall dead across the line of the first level's straight: the autopilot runs into it, backs
// out, passes it on one side and still finishes.
TEST_F(GameTest, AutopilotBacksOutOfAWallAndDrivesAroundIt) {
  namespace fs = std::filesystem;
  const fs::path assets = dir() / "assets";
  fs::copy(VORN_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
  const fs::path level = assets / "levels/level_1.json";
  nlohmann::json doc = nlohmann::json::parse(readFile(level));
  // Square across the route some 28 m on from the start (a plank is a fixed box on the ground).
  const nlohmann::json& route = doc["route"];
  const float x = route[7][0], z = route[7][1];
  const float dx = route[8][0].get<float>() - x, dz = route[8][1].get<float>() - z;
  doc["obstacles"].push_back({{"kind", "plank"},
                              {"at", {x, z}},
                              {"size", {3, 2, 1}},
                              {"yaw", std::atan2(dx, dz) * 57.29578f}});
  writeFile(level, doc.dump(1));
  GameRun r = run({"--assets", assets.string(), "--autopilot", "--level", "1"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("finished in"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("backed out"), std::string::npos) << r.out;
}

// The first level driven off its road: a winding route of its own across the level's hills, with
// three coins on the way and nothing else. Every vehicle finishes it.
TEST_F(GameTest, AutopilotDrivesAWindingRouteOverHills) {
  namespace fs = std::filesystem;
  using nlohmann::json;
  const fs::path assets = dir() / "assets";
  fs::copy(VORN_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
  json points = json::array();
  for (float z = -100; z <= 100; z += 3) points.push_back({25 * std::sin(z / 35), z, 14});
  auto yaw = [&](size_t i) {
    size_t j = i + 1 < points.size() ? i + 1 : i, k = j - 1;
    float dx = points[j][0].get<float>() - points[k][0].get<float>();
    float dz = points[j][1].get<float>() - points[k][1].get<float>();
    return std::atan2(dx, dz) * 57.29578f;
  };
  auto ground = [&](size_t i) { return json{points[i][0], points[i][1]}; };
  const fs::path file = assets / "levels/level_1.json";
  json doc = json::parse(readFile(file));
  const size_t last = points.size() - 1;
  doc["route"] = points;
  doc["start"] = {{"at", ground(0)}, {"yaw", yaw(0)}};
  doc["finish"] = {{"at", ground(last)}, {"yaw", yaw(last)}, {"width", 14}};
  doc["coins"] = json::array();
  for (size_t i : {points.size() / 4, points.size() / 2, 3 * points.size() / 4})
    doc["coins"].push_back(ground(i));
  doc["boxes"] = json::array();
  doc["obstacles"] = json::array();
  writeFile(file, doc.dump(1));
  // The level's old coins and box are gone, and with them the sparkles that watch or follow them.
  const fs::path effectsFile = assets / "scenes/gameplay/effects.json";
  json effects = json::parse(readFile(effectsFile));
  json others = json::array();
  for (json& o : effects["objects"]) {
    bool onLevel1 = false;
    for (const json& c : o.value("components", json::array()))
      for (const char* key : {"watch", "follow"})
        if (c.value(key, "").rfind("Level1/", 0) == 0) onLevel1 = true;
    if (!onLevel1) others.push_back(o);
  }
  effects["objects"] = others;
  writeFile(effectsFile, effects.dump());
  for (const char* vehicle : {"1", "4"}) {
    SCOPED_TRACE(vehicle);
    GameRun r =
        run({"--assets", assets.string(), "--autopilot", "--level", "1", "--vehicle", vehicle});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("finished in"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("3 of 3 pickups"), std::string::npos) << r.out;
    std::printf("%s", r.out.c_str());
  }
}

TEST_F(GameTest, BadReplaysAreOneMessageAndStatusTwo) {
  const std::string good = (dir() / "good.replay").string();
  ASSERT_EQ(run({"--autopilot", "--level", "1", "--record", good}).status, 0);
  const std::string bytes = readFile(good);
  std::string error;
  std::optional<RunRecord> rec = parseReplay(bytes, &error);
  ASSERT_TRUE(rec) << error;
  RunRecord foreign = *rec;
  foreign.build = "feedface";
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"cut", bytes.substr(0, bytes.size() / 2), "is truncated: it ends after "},
      {"garbage", "hello\n", "is not a replay file"},
      {"foreign", encodeReplay(foreign),
       "was recorded by another build (version 0.1.0, build feedface)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir() / (std::string(c.name) + ".replay")).string();
    writeFile(path, c.bytes);
    GameRun r = run({"--replay", path});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lineCount(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  GameRun missing = run({"--replay", (dir() / "none.replay").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace vorn::testing
