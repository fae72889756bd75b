// Bad input to the real binary, each one exit status and one clear message, never a crash, a
// hang or a silent pass: scene files the loader cannot take, script files that are not files,
// durations no run can finish, an unexpected quit, a save that cannot be written, and one that
// stops being written during play.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>

#include "game_process.h"
#include "support/no_file_override.h"

namespace vorn::testing {
namespace {

using ::testing::HasSubstr;

// Each test gives the binary one kind of bad input, through the fixture's run helpers or
// `runChild`, and then checks the exit status and parts of stderr. In these cases status 2 means
// the input or the save was refused or failed, and 1 means a script line did not hold. The two
// save tests need a good save first, so an ordinary run writes one before the file modes or the
// size limit get in the way. Those restricted runs happen in a forked child, which leaves the test
// process with its own rights and limits.
TEST_F(GameTest, BadSceneFilesExitTwoWithTheLoadersMessage) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  // 1e400 is correct JSON grammar, but the largest finite double is about 1.8e308, so only the
  // range can be at fault. The 5000 brackets are balanced, which leaves depth as the only reason
  // to refuse the second text.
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
    GameRun r = run({"--assets", dir().string(), "--scene", "bad.json"});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.message));
  }
}

TEST_F(GameTest, AScriptThatIsNotARegularFileIsExitTwo) {
  // Opening a pipe for reading normally blocks until a writer comes, and none does here, so the
  // game must find out the file's type without waiting on it.
  ASSERT_EQ(::mkfifo((dir() / "pipe.script").c_str(), 0600), 0);
  std::filesystem::create_directory(dir() / "scripts");
  // /dev/zero never reaches an end of file: reading a script from it until the end would never
  // finish.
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
  // 86400.5 is half a second past the limit. "0x10" is 16 to strtod, so hexadecimal has to be
  // refused on purpose, and nan compares false with both bounds, so a plain "below 0 or above
  // 86400" test would let it through.
  const char* bad[] = {
      "wait 1e300", "wait 1e9",  "wait 86400.5",        "wait -1",         "wait nan",
      "wait inf",   "wait 0x10", "hold throttle 1e300", "hold brake -0.5", "hold left infinity"};
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    // The second line names a scene the run is not in, so a duration taken by mistake still cannot
    // end in a pass.
    GameRun r = runScript(std::string(line) + "\nexpect-scene never\n");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_THAT(r.err, HasSubstr("takes a number of seconds from 0 to 86400"));
  }
  GameRun ok = runScript("wait 0\nwait 0.5\nhold throttle 0\n");
  EXPECT_EQ(ok.status, 0) << ok.err;
}

TEST_F(GameTest, AQuitBeforeTheEndFailsUnlessTheScriptExpectsIt) {
  struct Case {
    const char* what;
    const char* script;
    int status;
    const char* message;
  };
  // The number in each message is the script line: "expect-scene X" is the third line, hence
  // test.script:3. Comment lines do not count as commands left over, so "# bye" may follow a quit
  // or an expect-quit, while "wait 1" may not.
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
    EXPECT_THAT(r.err, HasSubstr(c.message));
  }
}

// Runs the binary in a child that `prepare`s itself first (exit 99 when it cannot).
GameRun runChild(const std::vector<std::string>& args, const std::filesystem::path& io,
                 bool (*prepare)()) {
  // Output goes to files rather than pipes, so the parent can simply wait: a full pipe that nobody
  // reads would block the game for good.
  const std::string out = (io / "out").string(), err = (io / "err").string();
  const pid_t child = ::fork();
  if (child == 0) {
    // `prepare` must come before execv, since it changes the process that becomes the game.
    // `_exit` skips the exit handlers and stdio buffers copied from the test process, and 99 keeps
    // a failed preparation apart from the game's own statuses.
    if (!prepare()) ::_exit(99);
    // O_TRUNC matters because one test calls this twice with the same directory, and the second
    // run must not show the first one's output.
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(o, 1);
    ::dup2(e, 2);
    std::vector<std::string> all{VORN_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, so `all` must be complete before the loop and
    // stay unchanged until execv. The null pointer marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(VORN_BINARY, argv.data());
    ::_exit(98);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  GameRun r;
  // Only a normal exit has a status to read; a child killed by a signal leaves the field as
  // GameRun set it up.
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  r.out = readFile(out);
  r.err = readFile(err);
  return r;
}

// Without root's file-mode override.
GameRun runWithoutOverride(const std::vector<std::string>& args, const std::filesystem::path& io) {
  // Root may write whatever the mode bits say, so without this the chmod calls below would stop
  // nothing when the tests run as root.
  return runChild(args, io, dropFileOverride);
}

// As on a full disk: no file may grow past 32 KiB (the save opens, its log soon fills).
bool fillTheDisk() {
  ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing the game
  // 32 << 10 is 32768 bytes, for both the soft and the hard limit. The limit and the ignored
  // signal both survive execv, so they hold in the game itself.
  const rlimit limit{32 << 10, 32 << 10};
  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

TEST_F(GameTest, AnUnwritableSaveStopsTheGameWithOneLineAndKeepsTheProgress) {
  const auto data = dir() / "data";
  GameRun first = runScript("set-pref TotalCash 1234\n");
  ASSERT_EQ(first.status, 0) << first.err;
  const std::vector<std::string> args{
      "--headless", "--data-dir", data.string(), "--scene", "scenes/fixtures/button_show.json",
      "--script",   scriptPath(), "--dump-prefs"};
  writeFile(scriptPath(), "wait 0.1\n");

  ::chmod((data / "prefs.sqlite").c_str(), 0400);
  GameRun file = runWithoutOverride(args, dir());
  ASSERT_NE(file.status, 99) << "the child could not give up the file-mode override";
  EXPECT_EQ(file.status, 2) << file.err;
  EXPECT_EQ(lineCount(file.err), 1u) << file.err;
  EXPECT_THAT(file.err, HasSubstr("prefs.sqlite is intact but cannot be written (read-only)"));

  ::chmod((data / "prefs.sqlite").c_str(), 0600);
  ::chmod(data.c_str(), 0500);
  // Now the file is writable and its directory is not. SQLite keeps its journal or log beside the
  // database, so a writable file alone is not enough.
  GameRun folder = runWithoutOverride(args, dir());
  EXPECT_EQ(folder.status, 2) << folder.err;
  EXPECT_EQ(lineCount(folder.err), 1u) << folder.err;
  EXPECT_THAT(folder.err, HasSubstr("the save directory " + data.string() + " cannot be written"));

  ::chmod(data.c_str(), 0700);
  // With the modes put back, 1234 must still be there: neither refused start may have reset or
  // replaced the save.
  GameRun after = run(
      {"--scene", "scenes/fixtures/button_show.json", "--script", scriptPath(), "--dump-prefs"});
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_THAT(after.out, HasSubstr("\"TotalCash\": 1234"));
}

TEST_F(GameTest, ASaveThatStopsBeingWrittenIsShownSeenByTheScriptAndFailsTheRun) {
  const auto data = dir() / "data";
  ASSERT_EQ(runScript("set-pref TotalCash 100\n").status, 0);
  std::string coins;
  // Forty separate writes, 101 up to 140, so that the limit is met partway through the script and
  // not when the save is opened.
  for (int i = 1; i <= 40; ++i) coins += "set-pref TotalCash " + std::to_string(100 + i) + "\n";
  const std::vector<std::string> args{"--headless",    "--data-dir", data.string(), "--scene",
                                      "MainMenuVorn1", "--script",   scriptPath()};
  // The game shows what it earned and says it is not kept; the script sees what the file holds.
  writeFile(scriptPath(),
            coins +
                "wait 0.1\nexpect-visible SaveNotice true\n"
                "expect-text SaveNotice/Band/Text \"Your progress is not being saved: "
                "disk I/O error\"\nexpect-pref TotalCash 140\n");
  GameRun seen = runChild(args, dir(), fillTheDisk);
  ASSERT_NE(seen.status, 99) << "the child could not limit its file size";
  EXPECT_EQ(seen.status, 1) << seen.err;
  // "found 10" is a prefix that fits 100 to 109: the file may have kept a few of the forty writes,
  // but not the last one, 140.
  EXPECT_THAT(seen.err, HasSubstr("expected TotalCash = 140, found 10"));
  EXPECT_THAT(seen.err, HasSubstr("(the save could not be written: disk I/O error)"));
  // A script that never asks still ends the run with status 2, naming the failed writes.
  writeFile(scriptPath(), coins);
  // The forty writes fail again, but with no expectation in the script to fail, so the status is 2
  // here and not 1.
  GameRun silent = runChild(args, dir(), fillTheDisk);
  EXPECT_EQ(silent.status, 2) << silent.err;
  EXPECT_THAT(silent.err, HasSubstr("the progress of this run was not all saved: "));
  // The message is checked in two pieces, which leaves the text between them free to vary.
  EXPECT_THAT(silent.err, HasSubstr("writes to " + (data / "prefs.sqlite").string() + " failed"));
}

}  // namespace
}  // namespace vorn::testing
