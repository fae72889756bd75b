// The command line and start-up faults of the real binary: each bad flag or bad scene file is one
// message on stderr and exit status 2; --help and --version succeed; a window without a display is
// status 3.
#include <gtest/gtest.h>

#include "game_process.h"

namespace vorn::testing {
namespace {

// The tests start the binary with chosen arguments and compare its exit status, stdout and stderr.
// Two tables cover refusals, first of flags and then of start-up files and directories, and both
// want an empty stdout and a single line on stderr. The display test runs the same arguments twice
// under a changed environment, and the last test holds the printed help against the README.
TEST_F(GameTest, BadFlagsAreOneMessageAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Later rows for a flag check only the tail of the message, which quotes the refused value.
  // 4294967296 is 2^32, one more than 32 unsigned bits hold, and "12x" shows that the whole text
  // must be a number, not just its start. A value such as "-1" is read and then refused for its
  // range, while "--dump-prefs" after --data-dir is not taken as the directory.
  const Case cases[] = {
      {{"--bogus"}, R"(unknown option "--bogus")"},
      {{"stray"}, R"(unknown option "stray")"},
      {{"--scene=Mainmenu"}, R"(unknown option "--scene=Mainmenu")"},
      {{"--script"}, "--script needs a file"},
      {{"--data-dir", "--dump-prefs"}, "--data-dir needs a directory"},
      {{"--scene", ""}, "--scene needs a non-empty value"},
      {{"--seed", "abc"}, R"(--seed takes a whole number from 0 to 4294967295, not "abc")"},
      {{"--seed", "-1"}, R"(not "-1")"},
      {{"--seed", "4294967296"}, R"(not "4294967296")"},
      {{"--seed", "12x"}, R"(not "12x")"},
      {{"--ads", "sometimes"}, R"(--ads takes fill, none or flaky, not "sometimes")"},
      {{"--ad-latency", "-1"}, R"(--ad-latency takes a number of seconds from 0 to 600, not "-1")"},
      {{"--ad-latency", "nan"}, R"(not "nan")"},
      {{"--ad-latency", "1e9"}, R"(not "1e9")"},
      {{"--level", "0"}, R"(--level takes a number from 1 to 10, not "0")"},
      {{"--level", "11"}, R"(not "11")"},
      {{"--vehicle", "5"}, R"(--vehicle takes a number from 1 to 4, not "5")"},
      {{"--replay", "run.replay", "--autopilot"}, "--replay plays the level, vehicle and inputs"},
      {{"--full-throttle", "--level", "2"}, "--full-throttle is a way for the autopilot to drive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    GameRun r = runBinary(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(lineCount(r.err), 1u) << r.err;
    // Searching backwards from position 0 can match only at the very start, so 0 means the line
    // begins with the program's name.
    EXPECT_EQ(r.err.rfind("vorn-offroad: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(GameTest, BadStartUpInputIsOneMessageAndStatusTwo) {
  // The broken scenes get an asset directory of their own, apart from `dir()`, which holds the
  // saves. It lasts until the test ends, so it is there for every case.
  TempDir assets;
  std::filesystem::create_directories(assets.path() / "scenes");
  writeFile(assets.path() / "scenes/bad_type.json",
            R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  writeFile(assets.path() / "scenes/broken.json", "{\"objects\": [\n  {\"name\": \"A\"\n]}\n");
  writeFile(assets.path() / "scenes/bad_include.json",
            R"({"objects": [{"include": "gone.json"}]})");
  // An empty regular file, which the last case passes as --data-dir: the path exists but cannot
  // serve as a directory.
  writeFile(dir() / "file", "");
  const std::string assetDir = assets.path().string();

  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;  // the whole of stderr
  };
  // The part between the colons is the path to the faulty value inside the JSON, with indexes from
  // 0. An include is looked up beside the scene that names it, so "gone.json" is reported as
  // scenes/gone.json. A null message leaves the wording open and checks only the status and the
  // line count.
  const Case cases[] = {
      {"unknown component type",
       {"--assets", assetDir, "--scene", "scenes/bad_type.json"},
       "vorn-offroad: scenes/bad_type.json: /objects/0/components/0/type: expected a registered "
       "component type, found \"Nope\"\n"},
      {"broken JSON",
       {"--assets", assetDir, "--scene", "scenes/broken.json"},
       "vorn-offroad: scenes/broken.json: /: invalid JSON at line 3, column 1: expected a "
       "well-formed document\n"},
      {"missing include",
       {"--assets", assetDir, "--scene", "scenes/bad_include.json"},
       "vorn-offroad: scenes/bad_include.json: /objects/0/include: expected a readable scene file, "
       "found \"gone.json\" (scenes/gone.json: No such file or directory)\n"},
      {"scene file that does not exist",
       {"--assets", assetDir, "--scene", "scenes/none.json"},
       "vorn-offroad: scenes/none.json: /: cannot read the file: No such file or directory\n"},
      {"asset directory that does not exist", {"--assets", assetDir + "/none"}, nullptr},
      {"save directory that is a file", {"--data-dir", (dir() / "file").string()}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--headless"};
    // A case that tests --data-dir brings its own, and the others get one inside the test's
    // directory. Only the first argument is looked at, so such a case must put --data-dir first.
    if (c.args[0] != "--data-dir")
      args.insert(args.end(), {"--data-dir", (dir() / "data").string()});
    args.insert(args.end(), c.args.begin(), c.args.end());
    GameRun r = runBinary(args);
    EXPECT_EQ(r.status, 2);
    // Comparing a std::string with a null pointer is undefined, so cases without a message must
    // skip this check.
    if (c.message) {
      EXPECT_EQ(r.err, c.message);
    }
    EXPECT_EQ(lineCount(r.err), 1u) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// Without a display the windowed game stops at once, as the README says, rather than running
// unseen on a driver that draws into memory; it takes that driver only when asked for by name.
TEST_F(GameTest, WithoutADisplayTheWindowedGameExitsThree) {
  if (std::getenv("VORN_GAME_COMMAND")) GTEST_SKIP() << "the browser's build has no display";
  // A script this short lets the run that does get a driver end by itself.
  writeFile(scriptPath(), "wait 0.1\n");
  const std::vector<std::string> args = {"--data-dir", (dir() / "data").string(),
                                         "--scene",    "scenes/fixtures/button_show.json",
                                         "--script",   scriptPath()};
  // Declared outside the block so that the checks below run once the environment is back as it
  // was.
  GameRun refused, asked;
  {
    const std::string sanitizer = withoutLeakCheck();
    ScopedEnv leaks("ASAN_OPTIONS", sanitizer.c_str());
    // The first run must find neither an X11 nor a Wayland display, nor a driver named by the
    // machine the tests run on; any of these could let it open a window.
    ScopedEnv x("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    refused = runBinary(args);
    // This sets the same variable as `driver` above. Locals are destroyed in reverse order, so
    // this one goes first and `driver` last, which leaves the value from before the block.
    ScopedEnv offscreen("SDL_VIDEODRIVER", "offscreen");
    asked = runBinary(args);
  }
  // Both runs had the same arguments and no display, so 3 against 0 comes from the driver's name
  // alone.
  EXPECT_EQ(refused.status, 3) << refused.err;
  EXPECT_NE(refused.err.find("vorn-offroad: cannot open a window: no display"), std::string::npos)
      << refused.err;
  EXPECT_EQ(asked.status, 0) << asked.err;
}

TEST_F(GameTest, HelpAndVersionSucceed) {
  GameRun help = runBinary({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: vorn-offroad [options]\n", 0), 0u) << help.out;
  for (const char* flag :
       {"--headless", "--data-dir DIR", "--script FILE", "--scene NAME", "--assets DIR",
        "--ads fill|none|flaky", "--ad-latency SECONDS", "--seed N", "--dump-prefs", "--log FILE"})
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
  EXPECT_EQ(help.err, "");

  // The README's command list is the one the game prints.
  GameRun commands = runBinary({"--help-script"});
  EXPECT_EQ(commands.status, 0);
  const std::string readme = readFile(VORN_SOURCE_DIR "/README.md");
  const std::string intro = "One command a line, `#` starts a comment line:\n\n";
  const size_t from = readme.find(intro);
  // The sentence must stand in the README word for word. The test stops here if it does not, as
  // the positions worked out below would mean nothing.
  ASSERT_NE(from, std::string::npos);
  // The list runs from just after the intro to the first empty line, so it cannot hold an empty
  // line itself. The + 1 in the comparison keeps the last command's newline: for "a\nb\n\n" `end`
  // is 3, and the four characters "a\nb\n" are compared.
  const size_t start = from + intro.size(), end = readme.find("\n\n", start);
  EXPECT_EQ(readme.substr(start, end + 1 - start), commands.out);

  // Only the name before the version is checked, so a new version number does not break the test.
  GameRun version = runBinary({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("vorn-offroad ", 0), 0u) << version.out;
}

}  // namespace
}  // namespace vorn::testing
