/*
 * Runs the level editor from script lines. editorCommands pairs a command's name with a cmd
 * function, which takes its arguments off the front of c.rest from left to right and calls the
 * EditorSession or the EditLevel open in it. Editing commands pass the outcome to done, which
 * turns a refusal into a failed line, while a badly written command goes to usage. What carries
 * over between commands lives in the EditorSession: a level has to be made or opened before it can
 * be edited, and cmdCheck has to run before cmdExpectProof can find a vehicle's result.
 */
#include "app/script/editor_commands.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "app/editor/editor_session.h"
#include "app/script/script_runner.h"
#include "app/script/script_words.h"
#include "engine/base/log.h"

namespace vorn {
namespace {

using namespace script;

constexpr double kEditorFrame = 1.0 / 60.0;
// A proof's runs each end within their own time limit; this is only a guard against a hung run.
constexpr auto kMostProofWait = std::chrono::minutes(30);

// usage must not return, here and wherever it guards a pointer or an optional: the next statement
// dereferences what was just found empty.
EditorSession& editor(ScriptCall& c) {
  if (!c.host.editor) usage("this run of the game has no level editor");
  return *c.host.editor;
}

// The pointer is null until a level has been made or opened. Commands fetch the level anew through
// here and keep no reference from one script line to the next.
EditLevel& level(ScriptCall& c) {
  EditLevel* l = editor(c).level();
  if (!l) usage(c.cmd + " edits a level: make one with editor-new or open one with editor-open");
  return *l;
}

// Takes one word off c.rest, so the order of the calls is the order of the arguments on the line.
float num(ScriptCall& c, const char* what) {
  return static_cast<float>(number(needWord(c.rest, what), what));
}
// Optional arguments are found by position alone: to give a later one, those before it must be
// given too.
float numOr(ScriptCall& c, const char* what, float otherwise) {
  std::string w = word(c.rest);
  return w.empty() ? otherwise : static_cast<float>(number(w, what));
}

// A refused edit is a failed line: what was asked and why it was not done.
void done(ScriptCall& c, const EditOutcome& o) {
  if (!o) fail(c.cmd + " to be done", o.error);
}
// For calls that report by text: an empty string means the edit was done.
void done(ScriptCall& c, const std::string& error) {
  if (!error.empty()) fail(c.cmd + " to be done", error);
}

void cmdNew(ScriptCall& c) {
  // Declarators are initialised one after the other, so the width is read before the length.
  float w = num(c, "a width in metres"), l = num(c, "a length in metres");
  std::string b = needWord(c.rest, "a look");
  std::optional<Biome> biome = biomeNamed(b);
  if (!biome) usage("editor-new takes a look: meadow, canyon, forest or mountain, not " + b);
  done(c, editor(c).newLevel(w, l, *biome));
}

void cmdOpen(ScriptCall& c) {
  const std::string what = textArg(c.rest);
  if (what.empty()) usage("editor-open takes a level number or a custom level's name");
  // One to three digits are a game level's number, anything else is a name: "7" opens level 7,
  // while "1234" and "7b" are looked up as custom levels. The length limit also keeps stoi from
  // overflowing, as 999 is the most it can get.
  if (what.find_first_not_of("0123456789") == std::string::npos && what.size() < 4)
    done(c, editor(c).openGameLevel(std::stoi(what)));
  else
    done(c, editor(c).openCustom(what));
}

// Reads X Z RADIUS and, for sculpting, STRENGTH. Painting takes no strength, so no word is read
// for it and the brush gets 1.
Brush brush(ScriptCall& c, bool withStrength) {
  Brush b;
  b.centre.x = num(c, "X");
  // The brush centre is a point on the ground plane, so its y holds the world's Z.
  b.centre.y = num(c, "Z");
  b.radius = num(c, "RADIUS");
  b.strength = withStrength ? num(c, "STRENGTH") : 1;
  return b;
}

void cmdSculpt(ScriptCall& c) {
  std::string how = needWord(c.rest, "raise, lower, smooth or flatten");
  std::optional<Sculpt> s = sculptNamed(how);
  if (!s) usage("editor-sculpt takes raise, lower, smooth or flatten, not " + how);
  // The whole brush is read before the level is asked for, so a bad number is reported ahead of a
  // missing level.
  Brush b = brush(c, true);
  done(c, level(c).sculpt(*s, b));
}

void cmdPaint(ScriptCall& c) {
  std::string name = needWord(c.rest, "a surface");
  std::optional<Paint> p = paintNamed(name);
  if (!p) usage("editor-paint takes grass, dirt, mud, rock, gravel or water, not " + name);
  Brush b = brush(c, false);
  done(c, level(c).paint(*p, b));
}

void cmdRoute(ScriptCall& c) {
  std::string what = needWord(c.rest, "add, move, speed or delete");
  EditLevel& l = level(c);
  if (what == "add") {
    // A braced list is evaluated from left to right, which makes X the first word and Z the
    // second. As arguments of a plain function call the two reads could happen in either order.
    Vec2 at{num(c, "X"), num(c, "Z")};
    float speed = num(c, "SPEED");
    std::string index = word(c.rest);
    // An INDEX that is left out is passed on as -1.
    done(c, l.addRoutePoint(at, speed, index.empty() ? -1 : integer(index, "an INDEX")));
  } else if (what == "move") {
    int i = integer(needWord(c.rest, "INDEX"), "an INDEX");
    Vec2 at{num(c, "X"), num(c, "Z")};
    done(c, l.moveRoutePoint(i, at));
  } else if (what == "speed") {
    // The index is read in a statement of its own because SPEED is read inside the call below, and
    // the order of a call's arguments is not fixed.
    int i = integer(needWord(c.rest, "INDEX"), "an INDEX");
    done(c, l.setRouteSpeed(i, num(c, "SPEED")));
  } else if (what == "delete") {
    done(c, l.deleteRoutePoint(integer(needWord(c.rest, "INDEX"), "an INDEX")));
  } else {
    usage("editor-route takes add, move, speed or delete, not " + what);
  }
}

// The piece's name decides how many words follow and what they mean. X and Z always come first,
// except for an obstacle, whose KIND stands before them.
void cmdPlace(ScriptCall& c) {
  std::string what = needWord(c.rest, "a piece");
  EditLevel& l = level(c);
  if (what == "start" || what == "finish") {
    Vec2 at{num(c, "X"), num(c, "Z")};
    float yaw = numOr(c, "a YAW in degrees", 0);
    if (what == "start") return done(c, l.placeStart(at, yaw));
    // WIDTH is read for a finish alone, after YAW, so a finish with its own width needs a yaw as
    // well: "finish 10 40 0 16" is 16 m wide at yaw 0.
    return done(c, l.placeFinish(at, yaw, numOr(c, "a WIDTH in metres", 12)));
  }
  if (what == "coin" || what == "box") {
    Vec2 at{num(c, "X"), num(c, "Z")};
    if (what == "coin") return done(c, l.addCoin(at, numOr(c, "a LIFT in metres", 1.3f)));
    return done(c, l.addBox(at, numOr(c, "a LIFT in metres", 1.2f)));
  }
  if (what == "obstacle") {
    ObstaclePiece o;
    o.kind = needWord(c.rest, "a KIND");
    o.at = {num(c, "X"), num(c, "Z")};
    // The size is in X, Y, Z order, height in the middle. After KIND, "10 20 2 1 3 45" puts the
    // obstacle at X 10, Z 20, sized 2 by 1 by 3, with yaw 45 and pitch 0.
    o.size = {num(c, "SX"), num(c, "SY"), num(c, "SZ")};
    o.yaw = numOr(c, "a YAW in degrees", 0);
    o.pitch = numOr(c, "a PITCH in degrees", 0);
    return done(c, l.addObstacle(o));
  }
  if (what == "bridge") {
    BridgePiece b;
    b.at = {num(c, "X"), num(c, "Z")};
    b.yaw = num(c, "YAW");
    b.length = num(c, "LENGTH");
    b.width = numOr(c, "a WIDTH in metres", 8);
    return done(c, l.addBridge(b));
  }
  if (what == "water") {
    WaterPiece w;
    w.at = {num(c, "X"), num(c, "Z")};
    // Water has a size in X and Z only; its height comes from LEVEL, read after it.
    w.size = {num(c, "SX"), num(c, "SZ")};
    w.level = num(c, "LEVEL");
    return done(c, l.addWater(w));
  }
  usage("editor-place takes start, finish, coin, box, obstacle, bridge or water, not " + what);
}

void cmdRemove(ScriptCall& c) {
  std::string what = needWord(c.rest, "a piece");
  std::optional<PieceKind> k = pieceKindNamed(what);
  if (!k) usage("editor-remove takes coin, box, obstacle, bridge, water or scenery, not " + what);
  done(c, level(c).removePiece(*k, integer(needWord(c.rest, "INDEX"), "an INDEX")));
}

void cmdScatter(ScriptCall& c) {
  SceneryArea s;
  s.kind = needWord(c.rest, "a KIND");
  s.from = {num(c, "X0"), num(c, "Z0")};
  s.to = {num(c, "X1"), num(c, "Z1")};
  s.count = integer(needWord(c.rest, "COUNT"), "a COUNT");
  std::string seed = word(c.rest);
  // Without a SEED the area keeps the one SceneryArea starts with.
  if (!seed.empty()) s.seed = integer(seed, "a SEED");
  done(c, level(c).scatter(s));
}

void cmdLook(ScriptCall& c) {
  std::string b = needWord(c.rest, "a look");
  std::optional<Biome> biome = biomeNamed(b);
  if (!biome) usage("editor-look takes meadow, canyon, forest or mountain, not " + b);
  done(c, level(c).setBiome(*biome));
}

void cmdUndoRedo(ScriptCall& c) {
  EditLevel& l = level(c);
  // undo and redo give false when there is no change to step to, and the script line fails on
  // that.
  if (!(c.cmd == "editor-undo" ? l.undo() : l.redo()))
    fail(c.cmd + " to have a change to " + (c.cmd == "editor-undo" ? "undo" : "redo"), "none");
}

// Waits for every run of the proof to end. In a window the game goes on drawing meanwhile; a
// headless run lets no game time pass (the runs take the time they take on the clock, and the
// script's result must not depend on it).
void cmdCheck(ScriptCall& c) {
  EditorSession& e = editor(c);
  // Called for its check alone: it stops the command when no level is open, before a proof is
  // started.
  level(c);
  if (c.host.gameBinary.empty()) usage("editor-check needs the game's binary to prove with");
  done(c, e.startProof(c.host.gameBinary));
  // The host has a screenshot callback in windowed mode only, so its presence tells the two kinds
  // of run apart.
  const bool window = bool(c.host.screenshot);
  // The steady clock is not moved by changes to the system's time, so the wait cannot be cut short
  // or stretched by them.
  const auto deadline = std::chrono::steady_clock::now() + kMostProofWait;
  // No count of finished runs equals -1, so the first poll logs "0 of N" too; after that a line is
  // logged when the count changes.
  for (int shown = -1;;) {
    ProofProgress p = e.pollProof();
    if (p.runsDone != shown) {
      shown = p.runsDone;
      Log::info("editor: proof " + std::to_string(p.runsDone) + " of " +
                std::to_string(p.runsTotal) + " runs done");
    }
    // Tested ahead of the deadline, so a proof that ends just as time runs out still counts.
    if (p.done) break;
    if (std::chrono::steady_clock::now() > deadline) fail("the proof to finish", "no end in time");
    if (window) {
      // A false here means the game is closing, so the command ends without a result and without a
      // failure.
      if (!c.host.frame(kEditorFrame)) return;
    } else {
      // A short sleep keeps the wait from using up a processor that the proof's runs could use.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  const ProofResult* proof = e.proof();
  if (!proof) fail("the proof to finish", "no result");
  for (const VehicleRun& r : proof->runs) {
    // A long message is cut to fit the buffer by snprintf. Vehicles are printed from 1, and
    // routeAt is a fraction: 0.42 prints as 42%.
    char line[200];
    if (r.end == RunEnd::Finished)
      std::snprintf(line, sizeof line, "proof: vehicle %d finished, run timer %.2f s",
                    r.vehicle + 1, r.runMs / 1000.0);
    else
      std::snprintf(line, sizeof line,
                    "proof: vehicle %d %s at %.0f%% of the route (%.1f, %.1f, %.1f)%s%s",
                    r.vehicle + 1, runEndName(r.end), r.routeAt * 100, r.where.x, r.where.y,
                    r.where.z, r.message.empty() ? "" : ": ", r.message.c_str());
    Log::info(line);
  }
  std::string missed;
  // Coins and boxes are printed with the indexes the proof holds, with no 1 added as there is for
  // vehicles.
  for (int i : proof->coinsMissed) missed += " coin " + std::to_string(i);
  for (int i : proof->boxesMissed) missed += " box " + std::to_string(i);
  char line[120];
  std::snprintf(line, sizeof line, "proof: %s; medals silver %.1f s, gold %.1f s; taken by no run:",
                proof->proven() ? "proven" : "not proven", proof->silverMs / 1000.0,
                proof->goldMs / 1000.0);
  // An unproven level does not fail this command; a script that needs a proven one follows it with
  // expect-proof.
  Log::info(line + (missed.empty() ? std::string(" none") : missed));
}

void cmdExpectProof(ScriptCall& c) {
  const ProofResult* proof = editor(c).proof();
  std::string what = needWord(c.rest, "VEHICLE or proven|unproven");
  if (what == "proven" || what == "unproven") {
    // No proof at all counts as not proven, so "expect-proof unproven" also holds before any check
    // was made. Only the text of a failure tells the two apart.
    const bool proven = proof && proof->proven();
    if (proven != (what == "proven"))
      fail("the level " + what, proven ? "proven" : proof ? "unproven" : "no proof of it");
    return;
  }
  int vehicle = integer(what, "a VEHICLE number");
  std::string end = needWord(c.rest, "finished|stuck|flipped|fell|failed");
  // The word is checked before the proof is looked at, so a misspelt ending is reported as such
  // and not as a missing proof.
  if (!runEndNamed(end)) usage("expect-proof takes finished, stuck, flipped, fell or failed");
  if (!proof) fail("a proof of the level", "none (run editor-check)");
  for (const VehicleRun& r : proof->runs)
    if (r.vehicle == vehicle - 1) {
      // The script counts vehicles from 1 and the proof from 0: "expect-proof 2 fell" is decided
      // by the first run with vehicle 1.
      if (runEndName(r.end) != end) fail("vehicle " + what + " " + end, runEndName(r.end));
      return;
    }
  fail("a run of vehicle " + what, "none");
}

void cmdSave(ScriptCall& c) {
  const std::string name = textArg(c.rest);
  done(c, editor(c).save(name));
}

void cmdExport(ScriptCall& c) {
  // FILE has to come off first, because textArg then reads what is left of the line as NAME.
  const std::string file = needWord(c.rest, "FILE");
  done(c, editor(c).exportTo(textArg(c.rest), file));
}

void cmdImport(ScriptCall& c) {
  const std::string file = needWord(c.rest, "FILE");
  // The name may be empty, since NAME is optional. importFrom gets its address and may change it;
  // the result is not read back here.
  std::string name = textArg(c.rest);
  done(c, editor(c).importFrom(file, &name));
}

void cmdExpectCustom(ScriptCall& c) {
  std::string want = needWord(c.rest, "proven|unproven|absent|finished");
  if (want != "proven" && want != "unproven" && want != "absent" && want != "finished")
    usage("expect-custom takes proven, unproven, absent or finished, then NAME");
  const std::string name = textArg(c.rest);
  // Stays "absent" when no entry has the name, so that word is both a state to expect and what a
  // failure reports for an unknown level.
  std::string found = "absent";
  for (const CustomLevels::Entry& e : editor(c).customLevels())
    if (e.name == name) {
      // Expecting "finished" looks at the best time alone, the other words at the proof. A proven
      // level nobody has completed passes as proven and fails as finished with "never finished".
      if (want == "finished")
        found = e.bestMs > 0 ? "finished" : "never finished";
      else
        found = e.proven ? "proven" : "unproven";
    }
  if (found != want) fail("custom level \"" + name + "\" " + want, found);
}

void cmdEditorDrive(ScriptCall& c) {
  // Called for its check alone, so that a test drive without an open level gets the same message
  // as an edit.
  level(c);
  done(c, editor(c).testDrive());
}

void cmdPlayCustom(ScriptCall& c) {
  done(c, editor(c).playCustom(textArg(c.rest)));
}

}  // namespace

// editor-place has three rows so the help can show its forms apart. A lookup by name stops at the
// first of them, so all three must keep the same function.
std::vector<ScriptCommand> editorCommands() {
  return {
      {"editor-new", "editor-new WIDTH LENGTH LOOK",
       "a flat level (metres); LOOK: meadow|canyon|forest|mountain", cmdNew},
      {"editor-open", "editor-open LEVEL|NAME", "a game level (1 to 10) or a custom level",
       cmdOpen},
      {"editor-sculpt", "editor-sculpt raise|lower|smooth|flatten X Z RADIUS STRENGTH", "",
       cmdSculpt},
      {"editor-paint", "editor-paint SURFACE X Z RADIUS", "grass, dirt, mud, rock, gravel or water",
       cmdPaint},
      {"editor-route", "editor-route add X Z SPEED [INDEX] | move I X Z | speed I SPEED | delete I",
       "", cmdRoute},
      {"editor-place", "editor-place start|finish X Z [YAW] [WIDTH] | coin|box X Z [LIFT]", "",
       cmdPlace},
      {"editor-place", "editor-place obstacle KIND X Z SX SY SZ [YAW] [PITCH]", "", cmdPlace},
      {"editor-place", "editor-place bridge X Z YAW LENGTH [WIDTH] | water X Z SX SZ LEVEL", "",
       cmdPlace},
      {"editor-remove", "editor-remove coin|box|obstacle|bridge|water|scenery INDEX", "",
       cmdRemove},
      {"editor-scatter", "editor-scatter KIND X0 Z0 X1 Z1 COUNT [SEED]", "scenery over an area",
       cmdScatter},
      {"editor-look", "editor-look LOOK", "the sky, sun and surface pictures", cmdLook},
      {"editor-undo", "editor-undo", "the last change (sculpt, paint, route, piece, look)",
       cmdUndoRedo},
      {"editor-redo", "editor-redo", "the last change undone", cmdUndoRedo},
      {"editor-check", "editor-check", "prove the level with every vehicle, waiting for the result",
       cmdCheck},
      {"expect-proof", "expect-proof proven|unproven | VEHICLE finished|stuck|flipped|fell|failed",
       "", cmdExpectProof},
      {"editor-drive", "editor-drive",
       "test-drive the level as it is (unproven too; keeps no record)", cmdEditorDrive},
      {"editor-save", "editor-save NAME", "as custom/NAME/ in the data folder", cmdSave},
      {"editor-export", "editor-export FILE NAME", "custom level NAME as one file", cmdExport},
      {"editor-import", "editor-import FILE [NAME]", "an exported level, checked, unproven",
       cmdImport},
      {"expect-custom", "expect-custom proven|unproven|absent|finished NAME",
       "(finished: it has a best time)", cmdExpectCustom},
      {"play-custom", "play-custom NAME",
       "play a proven custom level (on saves of its own; it pays no coins)", cmdPlayCustom},
  };
}

}  // namespace vorn
