// The automation script against the real binary: what a passing run, a failed expectation and a
// bad command or REF print and return, the save store through set-pref, expect-pref and
// --dump-prefs, and {REF} substitution.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game_process.h"

namespace vorn::testing {
namespace {

// Drives the game binary through the fixture's run and runScript, then checks the exit status,
// output and error text held in the returned GameRun. Script syntax and failure messages go
// through one table, while saving and a missing script file have tests of their own. The save
// directory belongs to the test, so successive runs inside one test share stored values, and their
// order matters.
TEST_F(GameTest, ClickingTheButtonShowsThePanel) {
  // The script path is built by joining adjacent string literals, so VORN_SOURCE_DIR has to expand
  // to a string literal.
  GameRun r = run({"--scene", "scenes/fixtures/button_show.json", "--script",
                   VORN_SOURCE_DIR "/tests/e2e/scripts/button_show.script"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
}

// Exit status 0 means the script passed, 1 that an expectation did not hold, and 2 that a command,
// argument or REF could not be used. The table keeps 1 and 2 apart, so a mistyped script is not
// mistaken for a game that misbehaves.
TEST_F(GameTest, ScriptOutcomes) {
  struct Case {
    const char* what;
    const char* script;
    int status;
    std::vector<std::string> err;  // pieces the error output must hold
  };
  // Keep the order in mind when adding rows, because values set by one row can still be stored
  // when the next one runs. The row expecting TotalCash to be absent must come before those that
  // set it to 300, and Level3 must stay unset throughout. Line numbers in the messages count
  // comments and blank lines: in the first script the failing command follows a click, a comment
  // and an empty line, hence test.script:4.
  const Case cases[] = {
      {"failed expectation: line number, line, expected and found",
       "click Canvas/ShowButton\n# the panel is now up\n\nexpect-active Canvas/Panel false\nwait "
       "1\n",
       1,
       {"test.script:4: expect-active Canvas/Panel false\n",
        "expected Canvas/Panel active false, found true"}},
      {"failed text",
       "expect-text Canvas/ShowButton/Label Hide\n",
       1,
       {":1: expect-text Canvas/ShowButton/Label Hide",
        R"(expected Canvas/ShowButton/Label showing "Hide", found "Show")"}},
      {"unknown command",
       "wait 0.1\njump Canvas/ShowButton\n",
       2,
       {":2: jump Canvas/ShowButton", R"(unknown command "jump")"}},
      {"path that does not resolve",
       "expect-active Canvas/Nowhere true\n",
       2,
       {":1: expect-active Canvas/Nowhere true", "REF Canvas/Nowhere does not resolve"}},
      {"child number past the children",
       "expect-visible Canvas:5 true\n",
       2,
       {"REF Canvas:5 does not resolve", "Canvas has 2 children"}},
      {"type that is not registered",
       "expect-active NoSuchType true\n",
       2,
       {"REF NoSuchType does not resolve"}},
      {"field that does not exist",
       "set-pref Size {TextLabel.size}\n",
       2,
       {"REF TextLabel.size does not resolve", "TextLabel has no field size"}},
      {"list index past the end",
       "set-pref Size {Rect.size[9]}\n",
       2,
       {"REF Rect.size[9] does not resolve", "past the end"}},
      {"click on an object without a button",
       "click Canvas/Panel\n",
       2,
       {"Canvas/Panel has no Button"}},
      {"value that is neither an integer nor a text",
       "set-pref TotalCash lots\n",
       2,
       {R"(expected an integer or a text in double quotes, found "lots")"}},
      {"bad true/false",
       "expect-active Canvas/Panel yes\n",
       2,
       {R"(expected true or false, found "yes")"}},
      {"autopilot outside a level", "autopilot 1\n", 2, {":1: autopilot 1", "no level is running"}},
      {"press of an unknown control",
       "press horn\n",
       2,
       {"press takes throttle, brake, left or right"}},
      {"{REF} of a number field",
       "set-pref Size {TextLabel.fontSize}\nexpect-pref Size 28\n",
       0,
       {}},
      {"{REF} inside TEXT", "expect-text Canvas/ShowButton/Label {TextLabel.text}\n", 0, {}},
      {"{REF} as the expected value",
       "set-pref Width 1280\nexpect-pref Width {Canvas.referenceWidth}\n",
       0,
       {}},
      {"{REF} that differs",
       "set-pref Size {TextLabel.fontSize}\nexpect-pref Size {Canvas.referenceWidth}\n",
       1,
       {"expected Size = 1280, found 28"}},
      {"expect-pref of ints, texts and absent keys",
       "expect-pref TotalCash absent\nset-pref TotalCash 300\nset-pref name \"Ana B\"\n"
       "set-pref TotalCash -5\nexpect-pref TotalCash -5\nexpect-pref name \"Ana B\"\n"
       "expect-pref Level3 absent\n",
       0,
       {}},
      {"int expected, other int found",
       "set-pref TotalCash 300\nexpect-pref TotalCash 301\n",
       1,
       {"expected TotalCash = 301, found 300"}},
      {"absent expected, text found",
       "set-pref name \"Ana\"\nexpect-pref name absent\n",
       1,
       {R"(expected name = absent, found "Ana")"}},
      {"int expected, key absent",
       "expect-pref Level3 0\n",
       1,
       {"expected Level3 = 0, found absent"}},
      {"text that looks like an int is not the int",
       "set-pref digits \"5\"\nexpect-pref digits 5\n",
       1,
       {R"(expected digits = 5, found "5")"}},
  };
  // Failures here are non-fatal, so one bad row does not hide the results of the rows after it;
  // the trace names the row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun r = runScript(c.script);
    EXPECT_EQ(r.status, c.status) << r.err;
    // Pieces are matched as substrings, in no particular order, which leaves the rest of the
    // message free to change.
    for (const std::string& piece : c.err) EXPECT_NE(r.err.find(piece), std::string::npos) << r.err;
    // A passing script must leave the error output empty. An empty err list alone would not check
    // that, since the loop above would have nothing to look for.
    if (c.status == 0) {
      EXPECT_EQ(r.err, "");
    }
  }
}

TEST_F(GameTest, DumpPrefsPrintsTheStoreAfterTheScriptAndTheStoreLasts) {
  GameRun r =
      runScript("set-pref TotalCash 300\nset-pref name \"Ana \\\"B\\\"\"\nset-pref Level0 1\n",
                {"--dump-prefs"});
  // Fatal on purpose: parsing below throws if the output is not valid JSON, which would bury the
  // real error text.
  ASSERT_EQ(r.status, 0) << r.err;
  // The whole output is parsed, so anything printed besides the JSON fails the test. Comparing as
  // JSON ignores key order but still tells the integer 300 from the text "300", and shows that the
  // escaped quotes were stored as plain ones.
  EXPECT_EQ(nlohmann::json::parse(r.out),
            nlohmann::json({{"TotalCash", 300}, {"name", "Ana \"B\""}, {"Level0", 1}}))
      << r.out;

  // The next run with the same save directory finds the values.
  r = runScript("expect-pref TotalCash 300\nexpect-pref name \"Ana \\\"B\\\"\"\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

// The path points at a file that nothing creates. The error has to name it, and the status is the
// same 2 as for a bad command.
TEST_F(GameTest, MissingScriptFileIsBadInput) {
  GameRun r = run({"--scene", "scenes/fixtures/button_show.json", "--script",
                   (dir() / "none.script").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("none.script"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vorn::testing
