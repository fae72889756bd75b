// Bad input to the real binary, each one exit status and one clear message, never a crash, a
// hang or a silent pass: scene files the loader cannot take, script files that are not files,
// durations no run can finish, an unexpected quit, and a save that cannot be written.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "game_process.h"
#include "support/no_file_override.h"

namespace vorn::testing {
namespace {

using ::testing::HasSubstr;

TEST_F(GameTest, BadSceneFilesExitTwoWithTheLoadersMessage) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  // 1e400 is valid JSON syntax but lies past the largest double, about 1.8e308. The 5000 opening
  // brackets are matched by 5000 closing ones, so the second text is well formed and depth alone
  // makes it fail.
  const Case cases[] = {
      {"number beyond a double", R"({"objects": [{"position": [1e400, 0, 0]}]})",
       "bad.json: /: invalid JSON: expected numbers within the range of a double"},
      {"deep nesting",
       std::string(R"({"objects": )") + std::string(5000, '[') + std::string(5000, ']') + "}",
       "bad.json: /: nesting too deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(dir() / "bad.json", c.text);
    // The scene name is relative to --assets, which is why the expected messages start with plain
    // bad.json and not the full path.
    GameRun r = run({"--assets", dir().string(), "--scene", "bad.json"});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.message));
  }
}

TEST_F(GameTest, AScriptThatIsNotARegularFileIsExitTwo) {
  // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang the
  // run. The file's type has to be checked before its contents are read.
  ASSERT_EQ(::mkfifo((dir() / "pipe.script").c_str(), 0600), 0);
  std::filesystem::create_directory(dir() / "scripts");
  // The messages hold only the tail of each path because the test directory differs from run to
  // run. /dev/zero never reaches an end of file, so reading it whole could not finish.
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {
      {(dir() / "scripts").string(), "scripts: is a directory, not a regular file"},
      {(dir() / "pipe.script").string(), "pipe.script: is a pipe, not a regular file"},
      {"/dev/zero", "/dev/zero: is a character device, not a regular file"},
      {(dir() / "missing.script").string(), "missing.script: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    GameRun r = run({"--scene", "scenes/fixtures/button_show.json", "--script", c.path});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_THAT(r.err, HasSubstr("cannot read script " + c.path));
    EXPECT_THAT(r.err, HasSubstr(c.message));
  }
}

TEST_F(GameTest, WaitAndHoldTakeFiniteSecondsUpToADay) {
  // 86400.5 sits just past the upper limit. The C library's number parsing accepts nan, inf,
  // infinity and 0x10 (as 16), so these need to be refused on top of a successful parse.
  const char* bad[] = {
      "wait 1e300", "wait 1e9",  "wait 86400.5",        "wait -1",         "wait nan",
      "wait inf",   "wait 0x10", "hold throttle 1e300", "hold brake -0.5", "hold left infinity"};
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    GameRun r = runScript(std::string(line) + "\nexpect-scene never\n");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_THAT(r.err, HasSubstr("takes a number of seconds from 0 to 86400"));
  }
  // Zero is the lower end of the allowed range, so it has to pass for both commands.
  GameRun ok = runScript("wait 0\nwait 0.5\nhold throttle 0\n");
  EXPECT_EQ(ok.status, 0) << ok.err;
}

TEST_F(GameTest, AQuitBeforeTheEndFailsUnlessTheScriptExpectsIt) {
  // Status 1 means an expectation failed while the script ran, and status 2 means the script
  // itself cannot be carried out.
  struct Case {
    const char* what;
    const char* script;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"lines left after the quit", "call MainMenu_Vorn_Kx Yes\nwait 0.1\nexpect-scene X\n", 1,
       "test.script:3: expect-scene X\n  the game quit before this line"},
      {"the quit is the last command", "call MainMenu_Vorn_Kx Yes\nwait 0.1\n# bye\n", 0, ""},
      {"expected", "call MainMenu_Vorn_Kx Yes\nwait 0.1\nexpect-quit\n# bye\n", 0, ""},
      {"expected but the game runs on", "wait 0.1\nexpect-quit\n", 1,
       "expected the game to have quit, found it still running"},
      {"lines after expect-quit", "call MainMenu_Vorn_Kx Yes\nwait 0.1\nexpect-quit\nwait 1\n", 2,
       "test.script:4: wait 1\n  the game has quit: no line can run after expect-quit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun r = runScript(c.script, {}, "MainMenuVorn1");
    EXPECT_EQ(r.status, c.status) << r.err;
    // An empty message is a substring of any text, so the passing cases check the status alone.
    EXPECT_THAT(r.err, HasSubstr(c.message));
  }
}

// Runs the binary in a child that has given up root's file-mode override.
GameRun runWithoutOverride(const std::vector<std::string>& args, const std::filesystem::path& io) {
  const std::string out = (io / "out").string(), err = (io / "err").string();
  // The override is dropped in a child because the test process still needs its own rights for the
  // later steps and clean-up.
  const pid_t child = ::fork();
  if (child == 0) {
    // _exit leaves without running the test program's exit handlers in the child. 99 means the
    // override could not be dropped and 98 that the binary could not be started, which keeps both
    // apart from the game's own statuses.
    if (!dropFileOverride()) ::_exit(99);
    // The output files go in io and not in the save directory, so they can still be created while
    // that directory is read-only.
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(o, 1);
    ::dup2(e, 2);
    std::vector<std::string> all{VORN_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    // execv wants mutable pointers ended by a null one. They point into the strings of all, which
    // must not change or go away before the call.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(VORN_BINARY, argv.data());
    ::_exit(98);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  GameRun r;
  // Only a normal exit has a status to decode. After death by a signal, r.status keeps the value
  // GameRun starts with.
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  r.out = readFile(out);
  r.err = readFile(err);
  return r;
}

TEST_F(GameTest, AnUnwritableSaveStopsTheGameWithOneLineAndKeepsTheProgress) {
  // The first and last runs do not name a save directory, so this has to be the one the fixture
  // gives them.
  const auto data = dir() / "data";
  GameRun first = runScript("set-pref TotalCash 1234\n");
  ASSERT_EQ(first.status, 0) << first.err;
  const std::vector<std::string> args{
      "--headless", "--data-dir", data.string(), "--scene", "scenes/fixtures/button_show.json",
      "--script",   scriptPath(), "--dump-prefs"};
  // The script is replaced so that no later run sets TotalCash again. Otherwise the 1234 found at
  // the end would not show that the save had survived.
  writeFile(scriptPath(), "wait 0.1\n");

  ::chmod((data / "prefs.sqlite").c_str(), 0400);
  GameRun file = runWithoutOverride(args, dir());
  // This comes before the other checks because without the drop, root would write the read-only
  // file and the failure would look like the game's.
  ASSERT_NE(file.status, 99) << "the child could not give up the file-mode override";
  EXPECT_EQ(file.status, 2) << file.err;
  EXPECT_EQ(lineCount(file.err), 1u) << file.err;
  EXPECT_THAT(file.err, HasSubstr("prefs.sqlite is intact but cannot be written (read-only)"));

  ::chmod((data / "prefs.sqlite").c_str(), 0600);
  ::chmod(data.c_str(), 0500);
  // The file is writable again but its directory is 0500, so it can be entered and read while no
  // new file can be created in it, such as the journal SQLite keeps beside a database.
  GameRun folder = runWithoutOverride(args, dir());
  EXPECT_EQ(folder.status, 2) << folder.err;
  EXPECT_EQ(lineCount(folder.err), 1u) << folder.err;
  EXPECT_THAT(folder.err, HasSubstr("the save directory " + data.string() + " cannot be written"));

  ::chmod(data.c_str(), 0700);
  // With the rights restored, an ordinary run reads the save back and shows that neither refused
  // run damaged it.
  GameRun after = run(
      {"--scene", "scenes/fixtures/button_show.json", "--script", scriptPath(), "--dump-prefs"});
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_THAT(after.out, HasSubstr("\"TotalCash\": 1234"));
}

}  // namespace
}  // namespace vorn::testing
