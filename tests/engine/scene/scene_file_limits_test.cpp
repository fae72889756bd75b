// Scene files built to break the loader: numbers past a double, nesting that would overflow the
// stack, includes of devices, pipes and huge files. Each is one message naming the file, never a
// crash, a hang or an unbounded allocation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "engine/scene/scene_loader.h"
#include "runtime_fixture.h"

namespace vorn::testing {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

std::string repeat(const std::string& s, int n) {
  std::string out;
  // n must not be negative: the cast would turn it into a huge size. Reserving once keeps long
  // inputs, such as 20000 copies of 27 characters, from being reallocated as they grow.
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// `depth` objects, each the only child of the one before.
std::string nestedChildren(int depth) {
  // The opening text nests two brackets and each level two more, so a depth of d reaches 2 + 2d:
  // 127 levels come to 256, the most admitted. The 128th object's brace is one too many, at column
  // 13 + 127 * 27 + 1 = 3443, which the row with twenty thousand levels expects.
  return std::string(R"({"objects": [)") + repeat(R"({"name": "N", "children": [)", depth) +
         repeat("]}", depth) + "]}";
}

// Each row builds its input in code, since some need pipes, sparse files or generated text.
struct Limit {
  const char* what;
  std::function<void(const fs::path& dir)> make;  // writes main.json (and whatever it names)
  const char* message;                            // a part of the one message
};

const Limit kLimits[] = {
    {"number beyond a double",
     [](const fs::path& d) {
       // 1e400 is past the largest double, about 1.8e308, so it fails while the text is parsed,
       // and the path is still /.
       writeFile(d / "main.json", R"({"objects": [{"position": [1e400, 0, 0]}]})");
     },
     "main.json: /: invalid JSON: expected numbers within the range of a double"},
    {"number beyond a float",
     [](const fs::path& d) {
       // Fits a double, so parsing succeeds, but is past the largest float, about 3.4e38; the
       // fault is found at the field and can name it.
       writeFile(d / "main.json", R"({"objects": [{"position": [1e300, 0, 0]}]})");
     },
     "main.json: /objects/0/position: expected an array of 3 numbers, found [1e+300,0,0]"},
    {"float field beyond a float",
     [](const fs::path& d) {
       writeFile(d / "main.json",
                 R"({"objects": [{"components": [{"type": "Probe", "speed": -1e39}]}]})");
     },
     "main.json: /objects/0/components/0/speed: expected a number within the range of a float"},
    {"twenty thousand nested children",
     [](const fs::path& d) { writeFile(d / "main.json", nestedChildren(20000)); },
     "main.json: /: nesting too deep at line 1, column 3443: expected at most 256 arrays and "
     "objects inside one another"},
    {"a hundred thousand nested arrays in a bad field",
     [](const fs::path& d) {
       // Three brackets are open before the value, so the 254th [ passes the limit of 256 and the
       // document is refused before position is looked at.
       writeFile(d / "main.json", std::string(R"({"objects": [{"position": )") +
                                      repeat("[", 100000) + repeat("]", 100000) + "}]}");
     },
     "main.json: /: nesting too deep"},
    {"brackets inside strings do not count",
     [](const fs::path& d) {
       // The name holds 800 brackets and then an escaped quote, which must not end the string.
       // Reaching the fault in tag shows that they did not count as nesting.
       writeFile(d / "main.json", std::string(R"({"objects": [{"name": ")") + repeat("[{", 400) +
                                      R"(\"", "tag": 5}]})");
     },
     "main.json: /objects/0/tag: expected a string, found 5"},
    {"objects nested past the limit across includes",
     [](const fs::path& d) {
       // 100 levels in each file: each file alone is fine, together they are too deep.
       std::string inner = repeat(R"({"name": "N", "children": [)", 100) +
                           std::string(R"({"include": "b.json"})") + repeat("]}", 100);
       // Nests 203 brackets here and 202 in b.json, both under 256, so only a count carried across
       // the include can refuse them.
       writeFile(d / "main.json", std::string(R"({"objects": [)") + inner + "]}");
       writeFile(d / "b.json", nestedChildren(100));
     },
     "b.json: " /* the path runs 100 levels deep */},
    {"includes nested past the limit",
     [](const fs::path& d) {
       writeFile(d / "main.json", R"({"objects": [{"include": "f1.json"}]})");
       // f40 includes f41, which is not written; the depth limit has to stop the chain earlier, or
       // the message would be about a missing file.
       for (int i = 1; i <= 40; ++i)
         writeFile(d / (std::string("f") + std::to_string(i) + ".json"),
                   std::string(R"({"objects": [{"include": "f)") + std::to_string(i + 1) +
                       R"(.json"}]})");
     },
     "/objects/0/include: expected includes at most 16 files deep"},
    {"include of /dev/zero",
     [](const fs::path& d) {
       // Reading this device never reaches an end, so the kind of file has to be checked before
       // its contents are read.
       writeFile(d / "main.json", R"({"objects": [{"include": "/dev/zero"}]})");
     },
     R"(main.json: /objects/0/include: expected a readable scene file, found "/dev/zero" )"
     "(/dev/zero: is a character device, not a regular file)"},
    {"include of a pipe",
     [](const fs::path& d) {
       // Opening a pipe to read normally blocks until it is opened for writing, which nothing does
       // here. ASSERT_EQ returns from this lambda only, so the load still runs after a failed
       // mkfifo.
       ASSERT_EQ(::mkfifo((d / "pipe.json").c_str(), 0600), 0);
       writeFile(d / "main.json", R"({"objects": [{"include": "pipe.json"}]})");
     },
     "(pipe.json: is a pipe, not a regular file)"},
    {"include of a directory",
     [](const fs::path& d) {
       fs::create_directory(d / "screens");
       writeFile(d / "main.json", R"({"objects": [{"include": "screens"}]})");
     },
     "(screens: is a directory, not a regular file)"},
    {"include of a file past the size limit",
     [](const fs::path& d) {
       // truncate needs an existing file to extend.
       writeFile(d / "big.json", "");
       // 17 << 20 is 17825792 bytes, one MiB past the limit of 16 << 20.
       ASSERT_EQ(::truncate((d / "big.json").c_str(), 17 << 20), 0);  // sparse: costs no disk
       writeFile(d / "main.json", R"({"objects": [{"include": "big.json"}]})");
     },
     "(big.json: is 17825792 bytes, more than the limit of 16777216)"},
    {"the scene file itself a pipe",
     [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "main.json").c_str(), 0600), 0); },
     "main.json: /: cannot read the file: is a pipe, not a regular file"},
};

TEST(SceneFileLimits, EachGivesOneMessageNamingTheFile) {
  TypeRegistry registry;
  registerBuiltins(registry);
  registerProbe(registry);
  for (const Limit& c : kLimits) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.make(dir.path());
    try {
      loadSceneFile(dir.path(), "main.json", "Main", 0, registry);
      ADD_FAILURE() << "loaded";
    } catch (const SceneFileError& e) {
      // Only a part is compared, because one message carries a path 100 levels long.
      EXPECT_THAT(std::string(e.what()), HasSubstr(c.message));
    }
  }
}

// The limits leave room for every scene the game ships.
TEST(SceneFileLimits, TheLimitsStillAdmitDeepButSaneFiles) {
  TypeRegistry registry;
  registerBuiltins(registry);
  registerProbe(registry);
  TempDir dir;
  // 120 levels nest 242 brackets, inside the limit of 256.
  writeFile(dir.path() / "main.json", nestedChildren(120));
  auto scene = loadSceneFile(dir.path(), "main.json", "Main", 0, registry);
  // Only the outermost object is a root; the other 119 hang below it.
  ASSERT_EQ(scene->roots().size(), 1u);
}

}  // namespace
}  // namespace vorn::testing
