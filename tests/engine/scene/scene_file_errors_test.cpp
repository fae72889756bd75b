// Bad scene files: each fails with one message naming the file, the JSON path and what was
// expected, and leaves nothing half-built behind (the ASan build checks the latter).
#include <gtest/gtest.h>

#include <map>

#include "engine/scene/scene_loader.h"
#include "runtime_fixture.h"

namespace vorn::testing {
namespace {

// One object carrying one Probe with the given fields (a JSON fragment), and a plain object "B".
std::string probeWith(const std::string& fields) {
  // The fragment lands after the comma that follows "Probe", so it has to be one or more complete
  // JSON members without a trailing comma; an empty one would turn the row into a syntax error.
  // With "number": 2.5 the component reads {"type": "Probe", "number": 2.5} and its field sits at
  // /objects/0/components/0/number. Object "B" carries no components, so a path to it resolves
  // while a request for a Probe on it fails, which separates the "target" rows from the "peer"
  // row.
  return R"({"objects": [{"name": "A", "components": [{"type": "Probe", )" + fields +
         R"(}]}, {"name": "B"}]})";
}

// One table row. It is an aggregate filled by position, so reordering the members means reordering
// the initializers of the whole table.
struct BadFile {
  // Only labels the row in failure output; nothing is compared with it.
  const char* what;
  // Keys are paths relative to the row's directory and may name a subdirectory, as
  // "screens/menu.json" does. The map's sorted order has no effect on the outcome, because every
  // file is on disk before loading begins.
  std::map<std::string, std::string> files;  // main.json is loaded
  // The complete expected text, not just its start. It opens with the file that holds the fault,
  // which need not be main.json: in the include cycle row the offending include is the second
  // object of a.json, hence "a.json: /objects/1/include".
  const char* message;
};

const BadFile kBadFiles[] = {
    {"broken JSON",
     {{"main.json", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}\n"}},
     "main.json: /: invalid JSON at line 3, column 18: expected a well-formed document"},
    {"JSON cut short",
     {{"main.json", "{\"objects\": ["}},
     "main.json: /: invalid JSON at line 1, column 14: expected a well-formed document"},
    {"not an object at the top",
     {{"main.json", "[]"}},
     R"(main.json: /: expected a JSON object with "objects" and "assets", found [])"},
    {"unknown object key",
     {{"main.json", R"({"objects": [{"name": "A", "colour": 1}]})"}},
     "main.json: /objects/0/colour: unknown key; expected name, tag, active, position, rotation, "
     "scale, components or children"},
    {"unknown component type",
     {{"main.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})"}},
     R"(main.json: /objects/0/components/0/type: expected a registered component type, found "Nope")"},
    {"component without a type",
     {{"main.json", R"({"objects": [{"components": [{"number": 1}]}]})"}},
     R"(main.json: /objects/0/components/0: expected a "type" naming a component type)"},
    {"unknown field",
     {{"main.json", probeWith(R"("nmber": 3)")}},
     "main.json: /objects/0/components/0/nmber: unknown field of Probe; expected one of label, "
     "number, speed, flag, offset, ints, words, target, targets, peer, texture, material, sound, "
     "actions or enabled"},
    {"int given a string",
     {{"main.json", probeWith(R"("number": "3")")}},
     R"(main.json: /objects/0/components/0/number: expected an integer, found "3")"},
    {"int given a fraction",
     {{"main.json", probeWith(R"("number": 2.5)")}},
     "main.json: /objects/0/components/0/number: expected an integer, found 2.5"},
    {"int past 32 bits",
     {{"main.json", probeWith(R"("number": 3000000000)")}},
     "main.json: /objects/0/components/0/number: expected an integer that fits in 32 bits, found "
     "3000000000"},
    {"int past 64 bits",
     {{"main.json", probeWith(R"("number": 18446744073709551615)")}},
     "main.json: /objects/0/components/0/number: expected an integer that fits in 32 bits, found "
     "18446744073709551615"},
    {"bool given a number",
     {{"main.json", probeWith(R"("flag": 1)")}},
     "main.json: /objects/0/components/0/flag: expected true or false, found 1"},
    {"object flag given a string",
     {{"main.json", R"({"objects": [{"active": "no"}]})"}},
     R"(main.json: /objects/0/active: expected true or false, found "no")"},
    {"vec3 of two numbers",
     {{"main.json", probeWith(R"("offset": [1, 2])")}},
     "main.json: /objects/0/components/0/offset: expected an array of 3 numbers, found [1,2]"},
    {"position with a string",
     {{"main.json", R"({"objects": [{"position": [1, "2", 3]}]})"}},
     R"(main.json: /objects/0/position: expected an array of 3 numbers, found [1,"2",3])"},
    {"float given a string",
     {{"main.json", probeWith(R"("speed": "fast")")}},
     R"(main.json: /objects/0/components/0/speed: expected a number, found "fast")"},
    {"string given a number",
     {{"main.json", probeWith(R"("label": 5)")}},
     "main.json: /objects/0/components/0/label: expected a string, found 5"},
    {"list given a scalar",
     {{"main.json", probeWith(R"("ints": 5)")}},
     "main.json: /objects/0/components/0/ints: expected a list, each entry an integer, found 5"},
    {"list with a bad entry",
     {{"main.json", probeWith(R"("ints": [1, "x"])")}},
     R"(main.json: /objects/0/components/0/ints/1: expected an integer, found "x")"},
    {"reference list given a scalar",
     {{"main.json", probeWith(R"("targets": "B")")}},
     "main.json: /objects/0/components/0/targets: expected a list, each entry an object path, "
     R"(found "B")"},
    {"object path that does not resolve",
     {{"main.json", probeWith(R"("target": "B/Nowhere")")}},
     "main.json: /objects/0/components/0/target: expected the path of an object in the scene, "
     R"(found "B/Nowhere")"},
    {"relative path above the roots",
     {{"main.json", probeWith(R"("target": "../B")")}},
     "main.json: /objects/0/components/0/target: expected the path of an object in the scene, "
     R"(found "../B")"},
    {"bad entry in a list of paths",
     {{"main.json", probeWith(R"("targets": ["B", "C"])")}},
     "main.json: /objects/0/components/0/targets/1: expected the path of an object in the scene, "
     R"(found "C")"},
    {"component reference to an object without it",
     {{"main.json", probeWith(R"("peer": "B")")}},
     R"(main.json: /objects/0/components/0/peer: expected an object carrying a Probe, found "B" without one)"},
    {"texture not defined",
     {{"main.json", probeWith(R"("texture": "Missing")")}},
     "main.json: /objects/0/components/0/texture: expected a texture name defined under "
     R"("assets", found "Missing")"},
    {"material texture not defined",
     {{"main.json", R"({"assets": {"materials": {"Paint": {"texture": "Red"}}}, "objects": []})"}},
     R"(main.json: /assets/materials/Paint/texture: expected a texture name defined under "assets", found "Red")"},
    {"ground surface not defined",
     {{"main.json",
       R"({"assets": {"textures": {"Map": {"color": [1, 1, 1]}}, "materials": {"Ground": )"
       R"({"surfaceMap": "Map", "surfaces": ["Map", "Rock"]}}}, "objects": []})"}},
     R"(main.json: /assets/materials/Ground/surfaces/1: expected a texture name defined under "assets", found "Rock")"},
    {"ground tile size not positive",
     {{"main.json", R"({"assets": {"materials": {"Ground": {"tileMetres": 0}}}, "objects": []})"}},
     "main.json: /assets/materials/Ground/tileMetres: expected a positive number, found 0"},
    {"sound not defined",
     {{"main.json", probeWith(R"("sound": "Horn")")}},
     R"(main.json: /objects/0/components/0/sound: expected a sound name defined under "assets", found "Horn")"},
    {"include cycle",
     {{"main.json", R"({"objects": [{"include": "a.json"}]})"},
      {"a.json", R"({"objects": [{"name": "X"}, {"include": "main.json"}]})"}},
     "a.json: /objects/1/include: expected a file that is not already being included, found "
     R"("main.json" (include cycle main.json -> a.json -> main.json))"},
    {"file that includes itself",
     {{"main.json", R"({"objects": [{"include": "./main.json"}]})"}},
     "main.json: /objects/0/include: expected a file that is not already being included, found "
     R"("./main.json" (include cycle main.json -> main.json))"},
    {"missing include file",
     {{"main.json", R"({"objects": [{"name": "X"}, {"include": "screens/gone.json"}]})"}},
     "main.json: /objects/1/include: expected a readable scene file, found "
     R"("screens/gone.json" (screens/gone.json: No such file or directory))"},
    {"fault inside an included file names that file",
     {{"main.json",
       R"({"objects": [{"name": "Top", "children": [{"include": "screens/menu.json"}]}]})"},
      {"screens/menu.json",
       R"({"objects": [{"components": [{"type": "Probe", "flag": "yes"}]}]})"}},
     R"(screens/menu.json: /objects/0/components/0/flag: expected true or false, found "yes")"},
    {"action naming an unknown handler",
     {{"main.json", probeWith(R"("actions": [{"call": "Probe.Pong"}])")}},
     R"(main.json: /objects/0/components/0/actions/0/call: expected a handler of Probe, found "Probe.Pong")"},
    {"action naming an unknown type",
     {{"main.json", probeWith(R"("actions": [{"setActive": "B"}, {"call": "Nope.Ping"}])")}},
     "main.json: /objects/0/components/0/actions/1/call: expected a registered component type "
     R"(before the dot, found "Nope.Ping")"},
    {"int handler given a string",
     {{"main.json", probeWith(R"("actions": [{"call": "Probe.SetNumber", "arg": "7"}])")}},
     "main.json: /objects/0/components/0/actions/0/arg: expected an integer argument for "
     R"(SetNumber, found "7")"},
    {"int handler without an argument",
     {{"main.json", probeWith(R"("actions": [{"call": "Probe.SetNumber"}])")}},
     "main.json: /objects/0/components/0/actions/0/arg: expected an integer argument for "
     "SetNumber, found null"},
    {"string handler given an int",
     {{"main.json", probeWith(R"("actions": [{"call": "Probe.SetLabel", "arg": 7}])")}},
     "main.json: /objects/0/components/0/actions/0/arg: expected a string argument for SetLabel, "
     "found 7"},
    {"handler without arguments given one",
     {{"main.json", probeWith(R"("actions": [{"call": "Probe.Ping", "arg": 1}])")}},
     "main.json: /objects/0/components/0/actions/0/arg: expected no argument for Ping, found 1"},
    {"action target without the type",
     {{"main.json", probeWith(R"("actions": [{"call": "Probe.Ping", "target": "B"}])")}},
     R"(main.json: /objects/0/components/0/actions/0/target: expected an object carrying a Probe, found "B" without one)"},
    {"setActive with a bad value",
     {{"main.json", probeWith(R"("actions": [{"setActive": "B", "value": 0}])")}},
     "main.json: /objects/0/components/0/actions/0/value: expected true or false, found 0"},
};

// Runs the table row by row: write the row's files, load main.json, compare the exception text. A
// wrong message or an unexpected success is recorded and the loop goes on, but an exception of
// another type leaves the test body and the remaining rows do not run.
TEST(SceneFileErrors, EachBadFileGivesOneMessageWithFilePathAndExpectation) {
  // Shared by all rows, since registration does not depend on the row.
  TypeRegistry registry;
  registerBuiltins(registry);
  // Rows built by probeWith need this type, or they would stop at the unknown type message. The
  // unknown field row also lists the fields in the order registerProbe adds them, so adding,
  // renaming or moving a field there changes that expected text.
  registerProbe(registry);
  for (const BadFile& c : kBadFiles) {
    // Scoped to one pass of the loop, so a failure carries the label of its own row only.
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that files of one row cannot satisfy an include of another; the
    // row including screens/gone.json relies on that file being absent.
    TempDir dir;
    for (auto& [name, text] : c.files) {
      // For "screens/menu.json" this makes the screens directory; for "main.json" the parent is
      // the existing row directory and the call changes nothing.
      std::filesystem::create_directories((dir.path() / name).parent_path());
      writeFile(dir.path() / name, text);
    }
    // Covers the load alone, so trouble while preparing the files is not taken for a loader error.
    try {
      // Just main.json is named here; the other files of a row are reached through its includes.
      loadSceneFile(dir.path(), "main.json", "Main", 0, registry);
      // Reached only if the load returns normally.
      ADD_FAILURE() << "loaded";
    } catch (const SceneFileError& e) {
      // The std::string on the left makes this compare characters; two plain char pointers would
      // be compared by address.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// Here the scene file itself cannot be opened, so there is no JSON position to report and the path
// is the bare root "/".
TEST(SceneFileErrors, AMissingSceneFileIsNamed) {
  // Left empty, because the load fails before any component type could be looked up.
  TypeRegistry registry;
  TempDir dir;
  try {
    // Neither the scenes directory nor the file is created beforehand.
    loadSceneFile(dir.path(), "scenes/none.json", "None", 0, registry);
    ADD_FAILURE() << "loaded";
  } catch (const SceneFileError& e) {
    // The name is expected as it was passed in, without the temporary directory in front, so the
    // text is the same on every run. The part after the last colon is the system's wording for a
    // file that does not exist.
    EXPECT_EQ(std::string(e.what()),
              "scenes/none.json: /: cannot read the file: No such file or directory");
  }
}

}  // namespace
}  // namespace vorn::testing
