// Level description files: a small level read into its scene objects, placed in a scene through
// a "level" entry, and the one clear message a bad file gives (naming the file and the entry).
#include "content/level/level_file.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_types.h"
#include "engine/scene/scene_loader.h"
#include "gameplay/level_medals.h"
#include "gameplay/level_route.h"
#include "support/temp_dir.h"

namespace vorn::testing {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// A level on the committed first level's images, with one of each kind of entry (the scenery is
// scattered from its seed, so two reads agree object for object).
json smallLevel() {
  // The terrain's size has to fit the copied images, which are 121 x 321 pixels: at 2 m a pixel
  // that spans 240 x 640 m. The start stands on the first route point, which the pose check below
  // relies on. The bad cases edit this document by key and index, so the order of entries matters
  // too: obstacle 0 is the rock, obstacle 1 the crate and surface 1 the mud.
  return json::parse(R"({
    "text": "Try it",
    "terrain": {"heightmap": "h.png", "surfacemap": "s.png", "size": 240, "length": 640, "height": 30},
    "surfaces": [{"name": "grass", "paint": [86, 140, 58], "picture": "snow"}, {"name": "mud", "paint": [82, 58, 36], "grip": 0.5, "rolling": 0.3}],
    "start": {"at": [0, -100], "yaw": 10},
    "route": [[0, -100, 12], [5, 0, 10], [0, 100, 14]],
    "finish": {"at": [0, 100]},
    "medals": {"silver": 52.5, "gold": 48.25},
    "coins": [[5, 0], [3, 50, 4]],
    "boxes": [[-6, 20]],
    "obstacles": [{"kind": "rock", "at": [10, 10], "size": [2, 1.5, 2]}, {"kind": "crate", "at": [-3, 60], "size": [1, 1, 1]}],
    "bridges": [{"at": [0, -40], "length": 12}],
    "fallZones": [{"at": [0, -5, 0], "size": [50, 4, 50]}],
    "water": [{"at": [0, 30], "size": [100, 8], "level": 3}],
    "scenery": [{"kind": "tree", "area": [-110, -200, 110, 200], "count": 40, "seed": 3}],
    "playArea": [-100, -290, 100, 290],
    "sky": {"color": [200, 150, 120], "fog": 0.006},
    "sun": {"pitch": 15, "yaw": 70, "color": [255, 190, 130], "ambient": [80, 80, 100]}
  })");
}

// Gives each test a small asset folder with the same layout as the real one, holding the images
// that the small level names. A test writes its level as levels/test.json there and has the reader
// load it from disk, so file lookup and image checks run as they do for a real level.
class LevelFileTest : public ::testing::Test {
 protected:
  // The folders are made first, because neither copying a file nor opening an output stream
  // creates a missing directory.
  void SetUp() override {
    fs::create_directories(dir_.path() / "levels");
    const fs::path real = fs::path(VORN_SOURCE_DIR) / "assets" / "levels";
    // The copies take the short names h.png and s.png, which the small level and the expected
    // messages use.
    fs::copy_file(real / "level_1_height.png", dir_.path() / "levels" / "h.png");
    fs::copy_file(real / "level_1_surface.png", dir_.path() / "levels" / "s.png");
    // Pictures that are not a level's: 8-bit gray, a header claiming 20000x20000 16-bit gray,
    // and a PNG signature before bytes that are no PNG.
    std::vector<unsigned char> gray(257 * 257, 128);
    // 257 x 257 is within the allowed 65 to 1025 pixels a side, so the size gives no ground for
    // refusal and the message has to come from the pixel format. The last argument is the length
    // of a row in bytes: 257 pixels of one channel.
    stbi_write_png((dir_.path() / "levels" / "gray8.png").c_str(), 257, 257, 1, gray.data(), 257);
    // The length of 33 is passed because the text holds zero bytes, and a string built without a
    // length would end at the first one. No pixel data follows the header, so the 20000x20000
    // quoted in the expected messages can only be read from the header. Binary mode keeps the
    // line-end bytes of the signature as they are.
    std::ofstream(dir_.path() / "levels" / "giant.png", std::ios::binary) << std::string(
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x10\0\0\0\0"
        "\0\0\0\0",
        33);
    // The right signature gets this file past a check for being a PNG at all, so it fails later
    // than test.json does when that is named as a picture. The two give different messages.
    std::ofstream(dir_.path() / "levels" / "junk.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n", 8) << std::string(1638, 'x');
    // Two pictures are enough: the grass surface names "snow" as its picture, and mud, which names
    // none, falls back on its own name.
    fs::create_directories(dir_.path() / "images" / "terrain");
    for (const char* picture : {"snow.png", "mud.png"})
      fs::copy_file(fs::path(VORN_SOURCE_DIR) / "assets" / "images" / "terrain" / picture,
                    dir_.path() / "images" / "terrain" / picture);
  }
  // Each call replaces the previous test.json. The stream is a temporary that closes at the end of
  // the statement, so the whole text is on disk before a reader opens it.
  void write(const std::string& text) {
    std::ofstream(dir_.path() / "levels" / "test.json") << text;
  }
  // Takes the full path of a level: the document is written out, read back by the level reader
  // under the name LevelT, and the scene text it returns is parsed for the checks. An error from
  // the reader passes straight through to the test.
  json read(const json& doc) {
    write(doc.dump());
    return json::parse(readLevelFile(dir_.path(), "levels/test.json", "LevelT"));
  }
  // Searches the direct children only and returns the first with that name, or null. The pointer
  // leads into the given document, which therefore has to outlive it.
  static const json* child(const json& root, const std::string& name) {
    for (const json& c : root["children"])
      if (c["name"] == name) return &c;
    return nullptr;
  }
  // Stands in for the assets folder: the level, image and scene paths in these tests are relative
  // to it.
  TempDir dir_;
};

TEST_F(LevelFileTest, ALevelBecomesItsSceneObjectsStoodOnTheGround) {
  // Kept in a variable for the whole test, since the references and child pointers taken below
  // lead into it.
  json doc = read(smallLevel());
  ASSERT_EQ(doc["objects"].size(), 1u);
  const json& root = doc["objects"][0];
  EXPECT_EQ(root["name"], "LevelT");
  EXPECT_EQ(root["active"], false);
  // The route is expected as the first component, and the level design tests read it from that
  // place as well.
  const json& route = root["components"][0];
  EXPECT_EQ(route["type"], "LevelRoute");
  ASSERT_EQ(route["Points"].size(), 3u);
  // The speeds are the third numbers of the route entries, in route order: [5, 0, 10] gives the 10
  // in the middle.
  EXPECT_EQ(route["Speeds"], json::array({12, 10, 14}));
  // The play area is handed on unchanged, in the order it has in the file.
  EXPECT_EQ(route["Bounds"], json::array({-100, -290, 100, 290}));
  // The start pose and the route's first point stand 1 m above the ground, at the same spot.
  const json* start = child(root, "Start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ((*start)["position"], route["Points"][0]);
  // Rotations are pitch, yaw and roll in degrees, so the start's yaw of 10 is found at index 1.
  EXPECT_FLOAT_EQ((*start)["rotation"][1].get<float>(), 10);
  // Some entries give more than one object or are joined by others: with a single bridge in the
  // file a barrier and an approach are expected too, and with a single fall zone both FallZone and
  // FallZone1.
  for (const char* name :
       {"Terrain", "Finish", "EndingView", "Hud", "Coin0", "Coin1", "CoinBox0", "Obstacle0",
        "Obstacle1", "Bridge0", "Barrier0", "Approach0", "FallZone", "FallZone1", "Water0"})
    EXPECT_NE(child(root, name), nullptr) << name;
  // Tags are compared letter by letter: "Finish" has a capital, while the coin, box and approach
  // tags are all lower case.
  EXPECT_EQ((*child(root, "Coin0"))["tag"], "coin");
  EXPECT_EQ((*child(root, "CoinBox0"))["tag"], "coinbox");
  EXPECT_EQ((*child(root, "Finish"))["tag"], "Finish");
  EXPECT_EQ((*child(root, "Approach0"))["tag"], "approach");
  // A coin's lift is metres above the ground under it: the lifted coin rides 2.7 m higher than
  // it would at the usual 1.3 m.
  const json* c1 = child(root, "Coin1");
  EXPECT_GT((*c1)["position"][1].get<float>(), 0);
  int scenery = 0;
  // rfind with position 0 can match only at the very start, so this tests for a prefix, and each
  // match adds 1 to the count.
  for (const json& c : root["children"])
    scenery += c["name"].get<std::string>().rfind("Scenery", 0) == 0;
  // The area asks for 40 trees, and the scattering has to deliver all of them, not skip those that
  // land badly.
  EXPECT_EQ(scenery, 40);
  // The level's weather rides on its Sun: the light's angle and colours, the sky and its fog.
  const json* sun = child(root, "Sun");
  ASSERT_NE(sun, nullptr);
  // The file's pitch and yaw become the first two angles, with no roll.
  EXPECT_EQ((*sun)["rotation"], json::array({15, 70, 0}));
  // The light has to come before the sky among the Sun's components, as both are taken by index
  // here.
  const json& light = (*sun)["components"][0];
  const json& sky = (*sun)["components"][1];
  EXPECT_EQ(light["type"], "Light");
  // Colour channels go from 0 to 255 in the file and from 0 to 1 in the scene, so a green of 190
  // becomes about 0.745.
  EXPECT_FLOAT_EQ(light["color"][1].get<float>(), 190.0f / 255);
  EXPECT_FLOAT_EQ(light["ambient"][2].get<float>(), 100.0f / 255);
  EXPECT_EQ(sky["type"], "Sky");
  EXPECT_FLOAT_EQ(sky["color"][0].get<float>(), 200.0f / 255);
  // Unlike the colours, the fog value is passed on without scaling, under the name fogDensity.
  EXPECT_FLOAT_EQ(sky["fogDensity"].get<float>(), 0.006f);
  // A surface drawn with a picture the level names, another with its own name's picture.
  EXPECT_EQ(doc["assets"]["textures"]["LevelTSurface0"]["file"], "images/terrain/snow.png");
  EXPECT_EQ(doc["assets"]["textures"]["LevelTSurface1"]["file"], "images/terrain/mud.png");
  // The ground map becomes the terrain's draped texture, named after the level.
  EXPECT_EQ(doc["assets"]["textures"]["LevelTGroundMap"]["file"], "levels/s.png");
}

TEST_F(LevelFileTest, ReadingTwiceGivesTheSameLevel) {
  json a = read(smallLevel()), b = read(smallLevel());
  // JSON equality goes through every nested value, so each scattered piece must have exactly the
  // same position both times, not just the same count.
  EXPECT_EQ(a, b);
}

// Placed by a scene file, the level joins the scene as one hidden object with its route.
TEST_F(LevelFileTest, ASceneFilePlacesTheLevel) {
  write(smallLevel().dump());
  fs::create_directories(dir_.path() / "scenes");
  // The level is named relative to the scene file's own folder: from scenes/,
  // "../levels/test.json" leads to the file written above.
  std::ofstream(dir_.path() / "scenes" / "s.json")
      << R"({"assets": {"materials": {"Gold": {}, "Crate": {}, "Post": {}, "Checker": {}, "Wood": {}, "Barrier": {}, "Rock": {}, "Bark": {}, "Leaves": {}, "Water": {}},
             "meshes": {"UnitBox": {}, "CoinDisc": {}, "CrateMesh": {}, "Boulder": {}, "Trunk": {}, "Crown": {}, "WaterPlane": {}}},
            "objects": [{"name": "GameManager", "components": [{"type": "GamePlay_Vorn_Kx"}]}, {"level": "../levels/test.json", "name": "Level1"}]})";
  TypeRegistry reg;
  // Components are named by type in the scene text, so the types are registered before the scene
  // is loaded.
  registerAllTypes(reg);
  auto scene = loadSceneFile(dir_.path(), "scenes/s.json", "S", 0, reg);
  SceneObject* level = scene->find("Level1");
  ASSERT_NE(level, nullptr);
  // The level is found by name although it is inactive, and it has to stay inactive until
  // something switches it on.
  EXPECT_FALSE(level->activeSelf());
  ASSERT_NE(level->getComponent<LevelRoute>(), nullptr);
  EXPECT_EQ(level->getComponent<LevelRoute>()->Points.size(), 3u);
  // The medal times in whole milliseconds of the run timer.
  const LevelMedals* medals = level->getComponent<LevelMedals>();
  ASSERT_NE(medals, nullptr);
  // 52.5 s times 1000 is 52500 and 48.25 s gives 48250. Both times are exact in binary, so
  // rounding plays no part here.
  EXPECT_EQ(medals->SilverMs, 52500);
  EXPECT_EQ(medals->GoldMs, 48250);
  // A slash in the name steps down into the children of the object before it.
  EXPECT_NE(scene->find("Level1/Finish"), nullptr);
}

// One row of the table below: a way to damage the valid small level and the start of the message
// expected for it. The name becomes part of the test's name, so it has to be unique in the table
// and made of letters and digits.
struct BadCase {
  const char* name;
  // Gets its own copy of the small level to change in place. It may also turn the whole document
  // into a JSON string, which is then written to the file as raw text.
  std::function<void(json&)> spoil;
  const char* message;  // what the one line says after the file's name
  // GoogleTest finds this by argument lookup and prints the case's name for the parameter, where
  // it would otherwise print the bytes of the struct.
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

// Joins the prepared asset folder with the table's parameter, so each row runs as a test of its
// own with its own SetUp.
class BadLevelFileTest : public LevelFileTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadLevelFileTest, GivesOneMessageNamingTheFileAndTheEntry) {
  json doc = smallLevel();
  GetParam().spoil(doc);
  // A string is written without quotes or escapes. That lets a row supply text that no JSON value
  // could be dumped to, such as a cut-off object, the number 1e400 or 100000 opening brackets.
  write(doc.is_string() ? doc.get<std::string>() : doc.dump());
  try {
    readLevelFile(dir_.path(), "levels/test.json", "LevelT");
    // Reached only when the reader accepts the damaged level, since the call above should have
    // thrown.
    FAIL() << "read without complaint";
  } catch (const SceneFileError& e) {
    // The message only has to begin with the expected text. A row may therefore stop early, for
    // instance before the value that was found, but the file name and the entry's path are always
    // checked.
    EXPECT_EQ(
        std::string(e.what()).rfind(std::string("levels/test.json: ") + GetParam().message, 0), 0u)
        << e.what();
  }
}

// Paths in the messages count from 0, so /route/1/2 is the third number of the second route point.
// Several rows sit right on a limit: a gold time equal to the silver one is refused, and so is a
// colour of 256. Changing the terrain's length to 400 m makes its pixels 2 m wide but 1.25 m long,
// which breaks the proportions.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLevelFileTest,
    ::testing::Values(
        BadCase{"NotJson", [](json& d) { d = "{\"terrain\": "; }, "/: invalid JSON"},
        BadCase{"NoRoute", [](json& d) { d.erase("route"); }, "/: missing \"route\""},
        BadCase{"UnknownKey", [](json& d) { d["coinz"] = json::array(); }, "/coinz: unknown key"},
        BadCase{"OnePointRoute",
                [](json& d) {
                  // The one point is well formed, so only the number of points can be at fault.
                  d["route"] = json::array({json::array({0, 0, 5})});
                },
                "/route: expected a list of at least two points"},
        BadCase{"StoppedRoutePoint", [](json& d) { d["route"][1][2] = 0; },
                "/route/1/2: expected a target speed in m/s above 0 and at most 100, found 0"},
        BadCase{"ShortRoutePoint",
                [](json& d) {
                  // The third number, the target speed, is left out.
                  d["route"][2] = json::array({1, 2});
                },
                "/route/2: expected a route point [x, z, speed], found [1,2]"},
        BadCase{"CoinOffTheMap",
                [](json& d) {
                  // The terrain is 640 m long and centred on the origin, so it ends at z = 320 and
                  // 900 is far outside.
                  d["coins"][0] = json::array({0, 900});
                },
                "/coins/0: expected a position on the terrain, found one off its edge"},
        BadCase{"UnknownObstacle", [](json& d) { d["obstacles"][0]["kind"] = "tree"; },
                "/obstacles/0/kind: expected one of rock, log, ramp, plank, crate, barrel, found "
                "\"tree\""},
        BadCase{"FlatObstacle", [](json& d) { d["obstacles"][1]["size"][1] = 0; },
                "/obstacles/1/size/1: expected a size in metres above 0"},
        BadCase{"MissingHeightmap", [](json& d) { d["terrain"]["heightmap"] = "nothing.png"; },
                "/terrain/heightmap: expected a heightmap PNG, found no file levels/nothing.png"},
        BadCase{"MissingSurfaceMap", [](json& d) { d["terrain"]["surfacemap"] = "nothing.png"; },
                "/terrain/surfacemap: expected an RGB PNG of at most 2048 pixels a side, found no "
                "file nothing.png"},
        BadCase{"NoSurfaces", [](json& d) { d["surfaces"] = json::array(); },
                "/surfaces: expected at least one surface"},
        BadCase{"BrightPaint", [](json& d) { d["surfaces"][0]["paint"][0] = 300; },
                "/surfaces/0/paint/0: expected a colour channel from 0 to 255, found 300"},
        BadCase{
            "NegativeRolling", [](json& d) { d["surfaces"][1]["rolling"] = -1; },
            "/surfaces/1/rolling: expected a rolling resistance (share of the weight) from 0 to "
            "1, found -1"},
        BadCase{"TooMuchScenery", [](json& d) { d["scenery"][0]["count"] = 1e6; },
                "/scenery/0/count: expected a whole number from 0 to 5000"},
        BadCase{"UnknownScenery", [](json& d) { d["scenery"][0]["kind"] = "house"; },
                "/scenery/0/kind: expected one of tree, pine, snowpine, bush, drybush, stone"},
        BadCase{"BridgeWithoutLength", [](json& d) { d["bridges"][0].erase("length"); },
                "/bridges/0: missing \"length\""},
        BadCase{"TerrainOfOtherProportions", [](json& d) { d["terrain"]["length"] = 400; },
                "/terrain/heightmap: expected a heightmap in the terrain's proportions, found h.png "
                "of 121x321 pixels, which does not fit 240 x 400 m"},
        BadCase{"UnknownPicture", [](json& d) { d["surfaces"][0]["picture"] = "../ui/logo"; },
                "/surfaces/0/picture: expected the name of a picture in images/terrain/"},
        BadCase{
            "PlayAreaBesideTheRoute", [](json& d) { d["playArea"][1] = 0; },
            "/playArea: expected an area holding the whole route, found route point 0 outside it"},
        BadCase{"PlayAreaOffTheMap", [](json& d) { d["playArea"][2] = 500; },
                "/playArea: expected a position on the terrain, found one off its edge"},
        BadCase{"ThickFog", [](json& d) { d["sky"]["fog"] = 2; },
                "/sky/fog: expected a fog density from 0 to 0.1, found 2"},
        BadCase{"SunBelowTheHorizon", [](json& d) { d["sun"]["pitch"] = -10; },
                "/sun/pitch: expected an angle in degrees from 1 to 90, found -10"},
        BadCase{"DimSky", [](json& d) { d["sky"]["color"][2] = 256; },
                "/sky/color/2: expected a colour channel from 0 to 255, found 256"},
        BadCase{"UnknownSunKey", [](json& d) { d["sun"]["height"] = 3; },
                "/sun/height: unknown key"},
        BadCase{"MedalsWithoutGold", [](json& d) { d["medals"].erase("gold"); },
                "/medals: missing \"gold\""},
        BadCase{"GoldSlowerThanSilver", [](json& d) { d["medals"]["gold"] = 52.5; },
                "/medals/gold: expected a time under the silver one, found 52.5"},
        BadCase{"NoSilverTime", [](json& d) { d["medals"]["silver"] = 0; },
                "/medals/silver: expected a time in seconds above 0 and at most 3600, found 0"},
        BadCase{"EndlessSilver", [](json& d) { d["medals"]["silver"] = 1e12; },
                "/medals/silver: expected a time in seconds above 0 and at most 3600, found "
                "1000000000000.0"},
        BadCase{"TerrainWithoutSize", [](json& d) { d["terrain"]["size"] = "big"; },
                "/terrain/size: expected a number, found \"big\""},
        // Numbers beyond float range became inf, and their sines NaN, on the ground.
        BadCase{"SteepRamp", [](json& d) { d["obstacles"][0]["pitch"] = 1e39; },
                "/obstacles/0/pitch: expected an angle in degrees from -89 to 89, found 1e+39"},
        BadCase{"TurnedRamp", [](json& d) { d["obstacles"][0]["yaw"] = -1e39; },
                "/obstacles/0/yaw: expected an angle in degrees from -720 to 720, found -1e+39"},
        BadCase{"LongBridge", [](json& d) { d["bridges"][0]["length"] = 1e39; },
                "/bridges/0/length: expected a bridge length in metres above 0 and at most 500"},
        BadCase{"TurnedFinish", [](json& d) { d["finish"]["yaw"] = 3.5e38; },
                "/finish/yaw: expected an angle in degrees from -720 to 720"},
        BadCase{"HugeTerrain", [](json& d) { d["terrain"]["size"] = 1e30; },
                "/terrain/size: expected a terrain size in metres from 16 to 4000"},
        BadCase{"NumberBeyondDouble", [](json& d) { d = R"({"terrain": {"size": 1e400}})"; },
                "/: invalid JSON: expected numbers within the range of a double"},
        BadCase{"DeepNesting", [](json& d) { d = std::string(100000, '[') + "1"; },
                "/: nesting too deep at line 1, column 257"},
        BadCase{"TooManyCoins",
                [](json& d) {
                  d["coins"] = json::array();
                  // Each coin stands on valid ground, so only the limit of 500 can refuse them.
                  // The message gives the full count of 20000, not the entry at which the limit
                  // was passed.
                  for (int i = 0; i < 20000; ++i) d["coins"].push_back(json::array({0, 0}));
                },
                "/coins: expected at most 500 entries, found 20000"},
        BadCase{
            "BarrelsOnOneSpot",
            [](json& d) {
              // The small level already has a rock at index 0 and a crate at index 1, so the
              // barrels start at index 2. The crate and the first 99 barrels make 100, up to index
              // 100; the barrel at index 101 is one too many and is the one named.
              for (int i = 0; i < 101; ++i)
                d["obstacles"].push_back({{"kind", "barrel"}, {"at", {0, 0}}, {"size", {1, 1, 1}}});
            },
            "/obstacles/101/kind: expected at most 100 crates and barrels in a level"},
        BadCase{"LongRoute",
                [](json& d) {
                  // The three points of the small level are still there, hence 40003 in the
                  // message.
                  for (int i = 0; i < 40000; ++i) d["route"].push_back(json::array({0, 0, 5}));
                },
                "/route: expected at most 2000 points, found 40003"},
        BadCase{"SceneryInManyAreas",
                [](json& d) {
                  // Two copies of the first area bring the number of areas to three.
                  for (int i = 0; i < 2; ++i) d["scenery"].push_back(d["scenery"][0]);
                  // No area is over the limit alone. The running total goes 2000, 4000, 6000, so
                  // it passes 5000 at the third area, and the message names index 2.
                  for (json& a : d["scenery"]) a["count"] = 2000;
                },
                "/scenery/2/count: expected at most 5000 pieces of scenery in all the level's "
                "areas, found 6000 so far"},
        BadCase{"EightBitHeightmap", [](json& d) { d["terrain"]["heightmap"] = "gray8.png"; },
                "/terrain/heightmap: expected a 16-bit grayscale PNG of 65 to 1025 pixels a "
                "side, found gray8.png of 257x257 pixels, 1 channel, 8-bit"},
        BadCase{"ColourHeightmap", [](json& d) { d["terrain"]["heightmap"] = "s.png"; },
                "/terrain/heightmap: expected a 16-bit grayscale PNG of 65 to 1025 pixels a "
                "side, found s.png of 121x321 pixels, 3 channels, 8-bit"},
        BadCase{"GiantHeightmap", [](json& d) { d["terrain"]["heightmap"] = "giant.png"; },
                "/terrain/heightmap: expected a 16-bit grayscale PNG of 65 to 1025 pixels a "
                "side, found giant.png of 20000x20000 pixels"},
        BadCase{"DamagedHeightmap", [](json& d) { d["terrain"]["heightmap"] = "junk.png"; },
                "/terrain/heightmap: expected a 16-bit grayscale PNG of 65 to 1025 pixels a "
                "side, found junk.png unreadable"},
        BadCase{"DamagedSurfaceMap", [](json& d) { d["terrain"]["surfacemap"] = "junk.png"; },
                "/terrain/surfacemap: expected an RGB PNG of at most 2048 pixels a side, found "
                "junk.png unreadable"},
        BadCase{"GiantSurfaceMap", [](json& d) { d["terrain"]["surfacemap"] = "giant.png"; },
                "/terrain/surfacemap: expected an RGB PNG of at most 2048 pixels a side, found "
                "giant.png of 20000x20000 pixels"},
        BadCase{"NotAPicture", [](json& d) { d["terrain"]["surfacemap"] = "test.json"; },
                "/terrain/surfacemap: expected an RGB PNG of at most 2048 pixels a side, found "
                "test.json unreadable (not a PNG file)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The scene file's own entry is checked by the scene loader, naming the scene file.
TEST_F(LevelFileTest, ABadLevelEntryInASceneFileNamesTheSceneFile) {
  fs::create_directories(dir_.path() / "scenes");
  TypeRegistry reg;
  registerAllTypes(reg);
  // Each row holds the raw text of one scene object and the start of the message it should give.
  struct Case {
    const char* entry;
    const char* message;
  };
  // The first two entries are wrong in themselves, so the scene file is named. The third is well
  // formed but points to a level that does not exist, and there the message names the level file
  // instead.
  for (Case c :
       {Case{R"({"level": 3})", "scenes/s.json: /objects/0/level: expected a file name"},
        Case{R"({"level": "x.json", "layer": 2})", "scenes/s.json: /objects/0/layer: unknown key"},
        Case{R"({"level": "../levels/none.json", "name": "L"})",
             "levels/none.json: /: cannot read the level file"}}) {
    // All rows share one test, so the entry's text is added to any failure to tell them apart.
    SCOPED_TRACE(c.entry);
    // The scene file is rewritten for each row, with the entry as its only object.
    std::ofstream(dir_.path() / "scenes" / "s.json")
        << std::string(R"({"objects": [)") + c.entry + "]}";
    try {
      loadSceneFile(dir_.path(), "scenes/s.json", "S", 0, reg);
      // Unlike FAIL, this records the failure without leaving the test, so the remaining rows are
      // still tried.
      ADD_FAILURE() << "loaded";
    } catch (const SceneFileError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace vorn::testing
