/*
 * Runs an automation script line by line against a live game. runLines skips blank and # lines and
 * hands the others to execute, which splits off the command word, substitutes {REF} in the rest
 * and works through one long if chain. Faults travel as ScriptError exceptions that carry the exit
 * status; runLines prints the first one and stops. Commands that take time call advance, which
 * steps frames and latches quit_ when the game ends, and runLines reads that flag before it runs
 * the next line.
 */
#include "app/script/script_runner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/script/ref.h"
#include "app/script/script_limits.h"
#include "engine/audio/sound_source.h"
#include "engine/scene/components/renderer.h"
#include "engine/scene/ui_action.h"
#include "engine/ui/widgets.h"

namespace vorn {
namespace {

// The step handed to host_.frame, and the unit to which advance rounds a duration.
constexpr double kFrame = 1.0 / 60.0;

// For a well-formed line whose expectation the game does not meet: exit status 1.
[[noreturn]] void fail(const std::string& expected, const std::string& found) {
  throw ScriptError{1, "expected " + expected + ", found " + found};
}
// For a line that cannot be carried out as written: exit status 2. Being [[noreturn]], it lets
// boolean end without a return and lets callers use a pointer right after checking it.
[[noreturn]] void usage(const std::string& why) {
  throw ScriptError{2, why};
}

// Whole numbers print without a decimal point, so 3.0 becomes "3" and matches what a script would
// write. Others get the stream's six significant digits: 0.1234567 becomes "0.123457". The 1e15
// limit keeps the cast to long long in range, and infinity falls through to the stream.
std::string formatNumber(double d) {
  if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  std::ostringstream o;
  o << d;
  return o.str();
}

// Carriage returns count as blanks, so a script with CRLF line endings runs the same.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Splits off the first word; `rest` keeps the remainder (leading blanks removed).
std::string word(std::string& rest) {
  // With rest = " wait  5 " this returns "wait" and leaves "5". A string of blanks gives an empty
  // word and an empty rest, which needWord turns into a fault.
  rest = trim(rest);
  size_t sp = rest.find_first_of(" \t");
  std::string w = rest.substr(0, sp);
  rest = sp == std::string::npos ? "" : trim(rest.substr(sp));
  return w;
}

std::string needWord(std::string& rest, const char* what) {
  std::string w = word(rest);
  if (w.empty()) usage(std::string("missing ") + what);
  return w;
}

// The whole word must be a finite number: "1.5x" leaves characters unread and is refused, as are
// "nan" and an empty word.
double number(const std::string& w, const char* what) {
  double d = 0;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), d);
  if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(d))
    usage(std::string("expected ") + what + ", found \"" + w + "\"");
  return d;
}

// "2.5" is refused because parsing stops at the point, and a value too large for int is refused
// through ec.
int integer(const std::string& w, const char* what) {
  int n = 0;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
  if (ec != std::errc() || p != w.data() + w.size())
    usage(std::string("expected ") + what + ", found \"" + w + "\"");
  return n;
}

bool boolean(const std::string& w) {
  if (w == "true") return true;
  if (w == "false") return false;
  usage("expected true or false, found \"" + w + "\"");
}

// A value: an integer, or a text in double quotes (\" and \\ escape).
struct Value {
  // Tells which of the two fields below holds the value.
  bool isText = false;
  int n = 0;
  std::string text;
};

// The quotes decide the type: 5 is an integer, "5" in quotes is a text, and an unquoted word that
// is not an integer is a fault.
Value parseValue(const std::string& s) {
  Value v;
  if (!s.empty() && s.front() == '"') {
    // A lone quote is both front and back of the string, hence the size check.
    if (s.size() < 2 || s.back() != '"') usage("unterminated text: " + s);
    v.isText = true;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
      // A backslash is dropped and the character after it taken as it stands, so "a\"b" yields
      // a"b. The bound keeps a backslash just before the closing quote from swallowing that quote.
      if (s[i] == '\\' && i + 2 < s.size()) ++i;
      v.text += s[i];
    }
    return v;
  }
  v.n = integer(s, "an integer or a text in double quotes");
  return v;
}

// TEXT arguments: the rest of the line; double quotes around it are optional.
std::string textArg(const std::string& rest) {
  // A text with a quote at one end only is returned unchanged, quote included; it does not raise
  // the unterminated fault of parseValue.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') return parseValue(rest).text;
  return rest;
}

// Renders a preference in the form expect-pref compares: absent, 5 or "abc". The quotes keep the
// text "5" apart from the integer 5, and the text "absent" apart from a missing key.
std::string prefFound(const PrefStore& store, const std::string& key) {
  if (!store.hasKey(key)) return "absent";
  // An unlikely fallback: getting it back is taken to mean that the key holds no text, so it is
  // read as an integer.
  const std::string sentinel("\x01\x02");
  std::string s = store.getString(key, sentinel);
  if (s == sentinel) return std::to_string(store.getInt(key));
  return "\"" + s + "\"";
}

// A missing component counts as a mistake in the script, status 2, so the returned reference is
// always to a real component.
template <class T>
T& componentAt(SceneObject& o, const char* what) {
  T* c = o.getComponent<T>();
  if (!c) usage(o.path() + " has no " + what);
  return *c;
}

}  // namespace

int ScriptRunner::runFile(const std::string& path) {
  std::vector<std::string> lines;
  if (std::string error; !readScriptLines(path, lines, error)) {
    std::fprintf(stderr, "error: cannot read script %s: %s\n", path.c_str(), error.c_str());
    // No line has run at this point, so the message has no line number.
    return 2;
  }
  return runLines(lines, path);
}

// quit_ and quitExpected_ are members, so a quit seen here still counts if the same runner is
// given more lines later.
int ScriptRunner::runLines(const std::vector<std::string>& lines, const std::string& name) {
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = trim(lines[i]);
    if (line.empty() || line[0] == '#') continue;
    if (quit_) {
      // A quit the script did not ask for is a failure: the lines after it never ran.
      if (line == "expect-quit" && !quitExpected_) {
        // One expect-quit is accepted after the quit. A second one, or another command after it,
        // ends the run with status 2; a line that meets the quit without expect-quit gives status
        // 1.
        quitExpected_ = true;
        continue;
      }
      std::fprintf(stderr, "%s:%zu: %s\n  %s\n", name.c_str(), i + 1, line.c_str(),
                   quitExpected_ ? "the game has quit: no line can run after expect-quit"
                                 : "the game quit before this line (put expect-quit where the "
                                   "quit is expected)");
      return quitExpected_ ? 2 : 1;
    }
    // Comes after the quit check, so a line that is refused because the game has ended is not
    // echoed. Numbers start at 1.
    if (host_.echo) host_.echo(i + 1, line);
    try {
      execute(line);
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "%s:%zu: %s\n  %s\n", name.c_str(), i + 1, line.c_str(),
                   e.message.c_str());
      return e.status;
    }
    // A fatal error in the game is not thrown as a ScriptError, so it is looked for after each
    // line and reported against the line that was running.
    if (!host_.runtime.fatalError().empty()) {
      std::fprintf(stderr, "%s:%zu: %s\n  the game stopped: %s\n", name.c_str(), i + 1,
                   line.c_str(), host_.runtime.fatalError().c_str());
      return 2;
    }
  }
  // A quit during the last command also ends here with 0, since no later line is left to refuse.
  return 0;
}

// Rounds to the nearest whole frame: 0.02 s is 1.2 frames and runs one, 0.005 s is 0.3 and runs
// none. Returns false if the game has quit or stopped on a fatal error.
bool ScriptRunner::advance(double seconds) {
  long frames = std::lround(seconds / kFrame);
  for (long f = 0; f < frames && !quit_; ++f) {
    if (!host_.frame(kFrame)) quit_ = true;
    // Leaves quit_ alone, so that runLines reports the error itself and not a quit.
    if (!host_.runtime.fatalError().empty()) return false;
  }
  return !quit_;
}

// Makes a single pass: text that comes from a REF is not scanned again, so braces inside it are
// copied as they are. The first closing brace ends the REF, so REFs do not nest.
std::string ScriptRunner::substitute(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') {
      out += text[i];
      continue;
    }
    size_t close = text.find('}', i);
    if (close == std::string::npos) usage("unterminated {REF}");
    std::string ref = text.substr(i + 1, close - i - 1);
    RefValue v = resolveRef(host_.runtime, ref);
    if (v.number) {
      out += formatNumber(*v.number);
    } else if (v.text) {
      out += *v.text;
    } else {
      // Appended piece by piece: GCC 12 at -O2 warns falsely (-Wrestrict) on "{" + substr(...).
      std::string why = "{";
      why += ref;
      why += "} is not a number or a text";
      usage(why);
    }
    // The loop's own increment then steps past the closing brace.
    i = close;
  }
  return out;
}

void ScriptRunner::execute(const std::string& raw) {
  std::string rest = raw;
  std::string cmd = word(rest);
  // The command word is already split off, so a {REF} cannot supply it. Substituted text is split
  // into words like typed text, so a value with blanks in it can fill several arguments.
  rest = substitute(rest);
  Runtime& rt = host_.runtime;

  // Reads its word from the shared `rest`, so the caller must have taken the REF off first.
  auto expectBool = [&](bool actual, const std::string& ref, const char* what) {
    bool want = boolean(needWord(rest, "true or false"));
    if (actual != want)
      fail(ref + " " + what + " " + (want ? "true" : "false"), actual ? "true" : "false");
  };

  if (cmd == "wait") {
    // The result can be ignored: a quit stays in quit_ and is handled before the next line.
    advance(scriptSeconds(needWord(rest, "SECONDS"), "wait"));
  } else if (cmd == "expect-quit") {
    // Reached only while the game runs: a quit before this line is handled by runLines.
    fail("the game to have quit", "it still running");
  } else if (cmd == "click") {
    std::string ref = needWord(rest, "REF");
    SceneObject& o = resolveObject(rt, ref);
    Button& b = componentAt<Button>(o, "Button");
    // A click needs what a player would need. A hidden or disabled button is a failed expectation,
    // status 1, while an object without a Button is a script mistake, status 2.
    if (!o.activeInHierarchy()) fail(ref + " visible to click it", "it is not visible");
    if (!b.interactable) fail(ref + " interactable to click it", "it is not interactable");
    b.click();
  } else if (cmd == "call") {
    std::string typeName = needWord(rest, "TYPE");
    std::string handlerName = needWord(rest, "HANDLER");
    const TypeInfo* t = rt.registry().find(typeName);
    if (!t) usage("no component type " + typeName);
    const HandlerInfo* h = t->handler(handlerName);
    if (!h) usage(typeName + " has no handler " + handlerName);
    // A type can be registered and have the handler while no instance of it is loaded.
    Component* c = liveComponent(*t);
    if (!c) usage("no live " + typeName + " in the loaded scenes");
    // Stays default-constructed for a handler that takes no argument; leftover words are then
    // refused.
    HandlerArg arg;
    if (h->arg == ArgKind::Int)
      arg = integer(needWord(rest, "ARG"), "an integer argument");
    else if (h->arg == ArgKind::String)
      arg = textArg(rest);
    else if (!rest.empty())
      usage(handlerName + " takes no argument");
    h->call(*c, arg);
  } else if (cmd == "show") {
    // Climbs to the root, because an inactive ancestor would keep the object hidden.
    for (SceneObject* o = &resolveObject(rt, needWord(rest, "REF")); o; o = o->parent())
      o->setActive(true);
  } else if (cmd == "type") {
    std::string ref = needWord(rest, "REF");
    SceneObject& o = resolveObject(rt, ref);
    // A component on the object itself wins. Otherwise all loaded scenes are searched for an entry
    // labelled by this object, and the first match is kept.
    TextEntry* entry = o.getComponent<TextEntry>();
    if (!entry) {
      // Or the entry whose label this is.
      for (Scene* s : rt.scenes())
        s->forEachObject([&](SceneObject& x) {
          if (auto* e = x.getComponent<TextEntry>();
              e && !entry && e->label && &e->label->object() == &o)
            entry = e;
        });
    }
    if (!entry) usage(ref + " is neither a text entry nor the label of one");
    entry->type(textArg(rest));
  } else if (cmd == "drag" || cmd == "touch") {
    Touch t;
    if (cmd == "drag") {
      float dx = static_cast<float>(number(needWord(rest, "DX"), "DX"));
      float dy = static_cast<float>(number(needWord(rest, "DY"), "DY"));
      t.phase = TouchPhase::Moved;
      t.deltaPosition = {dx, dy};
    } else {
      std::string p = needWord(rest, "begin|hold|end");
      if (p == "begin")
        t.phase = TouchPhase::Began;
      else if (p == "hold")
        t.phase = TouchPhase::Stationary;
      else if (p == "end")
        t.phase = TouchPhase::Ended;
      else
        usage("touch takes begin, hold or end, not " + p);
    }
    rt.input().setTouches({t});
    // The touch lasts one frame. Without a frame between setting and clearing the list, the game
    // would never get to see it.
    advance(kFrame);
    rt.input().setTouches({});
  } else if (cmd == "hold") {
    std::string control = needWord(rest, "CONTROL");
    double s = scriptSeconds(needWord(rest, "SECONDS"), "hold");
    // `held` starts as a copy and changes one field, so a throttle already pressed stays pressed
    // during `hold left 1`, and `before` brings the earlier state back afterwards.
    VehicleControls before = rt.input().vehicle(), held = before;
    if (control == "throttle")
      held.throttle = 1;
    else if (control == "brake")
      held.brake = 1;
    else if (control == "left")
      held.steer = -1;
    else if (control == "right")
      held.steer = 1;
    else
      usage("hold takes throttle, brake, left or right, not " + control);
    // Both words have been checked by now, so a bad line leaves the controls untouched.
    rt.input().setVehicle(held);
    advance(s);
    rt.input().setVehicle(before);
  } else if (cmd == "warp") {
    std::string tag = needWord(rest, "TAG");
    // Scenes are asked in order, and the first one with a match supplies the target.
    SceneObject* target = nullptr;
    for (Scene* s : rt.scenes())
      if (!target) target = s->findActiveWithTag(tag);
    if (!target) usage("no visible object is tagged " + tag);
    if (!host_.warpVehicle || !host_.warpVehicle(target->position(), target->rotation()))
      usage("there is no active player vehicle to warp");
  } else if (cmd == "ad") {
    std::string what = needWord(rest, "close|earn");
    // Checked before ads are looked for, so a misspelt word is reported even in a run without
    // them.
    if (what != "close" && what != "earn") usage("ad takes close or earn, not " + what);
    if (!host_.adCommand) usage("ads are not available in this build");
    if (!host_.adCommand(what == "earn")) fail("a full-screen ad on show", "none");
  } else if (cmd == "set-pref") {
    std::string key = needWord(rest, "KEY");
    // Takes the whole rest of the line, so a quoted text may contain blanks.
    Value v = parseValue(rest);
    if (v.isText)
      host_.store.setString(key, v.text);
    else
      host_.store.setInt(key, v.n);
  } else if (cmd == "expect-scene") {
    std::string name = needWord(rest, "NAME");
    std::string actual = rt.activeScene() ? rt.activeScene()->name() : "none";
    if (actual != name) fail("scene " + name, actual);
  } else if (cmd == "expect-pref") {
    std::string key = needWord(rest, "KEY");
    std::string found = prefFound(host_.store, key);
    std::string want;
    if (rest == "absent")
      want = "absent";
    else {
      Value v = parseValue(rest);
      // Rebuilt in the form prefFound gives, so one string comparison covers both type and value.
      want = v.isText ? "\"" + v.text + "\"" : std::to_string(v.n);
    }
    if (found != want) fail(key + " = " + want, found);
  } else if (cmd == "expect-active") {
    std::string ref = needWord(rest, "REF");
    // Tests the object's own flag; expect-visible also counts its ancestors. An object switched on
    // under an inactive parent is active but not visible.
    expectBool(resolveObject(rt, ref).activeSelf(), ref, "active");
  } else if (cmd == "expect-visible") {
    std::string ref = needWord(rest, "REF");
    expectBool(resolveObject(rt, ref).activeInHierarchy(), ref, "visible");
  } else if (cmd == "expect-interactable") {
    std::string ref = needWord(rest, "REF");
    expectBool(componentAt<Button>(resolveObject(rt, ref), "Button").interactable, ref,
               "interactable");
  } else if (cmd == "expect-enabled") {
    std::string ref = needWord(rest, "REF");
    expectBool(componentAt<Image>(resolveObject(rt, ref), "Image").enabled(), ref, "enabled");
  } else if (cmd == "expect-text") {
    std::string ref = needWord(rest, "REF");
    SceneObject& o = resolveObject(rt, ref);
    std::string want = textArg(rest), actual;
    if (auto* l = o.getComponent<TextLabel>())
      actual = l->text;
    else if (auto* e = o.getComponent<TextEntry>())
      actual = e->text;
    else
      usage(ref + " has no TextLabel or TextEntry");
    if (actual != want) fail(ref + " showing \"" + want + "\"", "\"" + actual + "\"");
  } else if (cmd == "expect-static") {
    std::string ref = needWord(rest, "TYPE.FIELD");
    RefValue v = resolveRef(rt, ref);
    // A number is preferred, then a text, and anything else is compared by its description.
    std::string actual = v.number ? formatNumber(*v.number) : v.text ? *v.text : v.describe();
    std::string want = rest;
    // Written as 1 and 0 because the actual value is compared in its number form. Quotes let a
    // script expect the word "true" itself.
    if (want == "true" || want == "false")
      want = want == "true" ? "1" : "0";
    else if (!want.empty() && want.front() == '"')
      want = parseValue(want).text;
    if (actual != want) fail(ref + " = " + rest, actual);
  } else if (cmd == "expect-timescale" || cmd == "expect-volume") {
    double want = number(needWord(rest, "VALUE"), "a number");
    double actual = cmd == "expect-timescale" ? rt.clock().timeScale() : rt.listenerVolume();
    // The tolerance absorbs floating-point rounding. In the message, substr(7) drops "expect-" and
    // leaves "timescale" or "volume".
    if (std::fabs(actual - want) > 1e-6)
      fail(cmd.substr(7) + " " + formatNumber(want), formatNumber(actual));
  } else if (cmd == "expect-played") {
    std::string ref = needWord(rest, "REF");
    int want = integer(needWord(rest, "COUNT"), "a count");
    int actual = componentAt<SoundSource>(resolveObject(rt, ref), "SoundSource").playCount();
    if (actual != want)
      fail(ref + " played " + std::to_string(want) + " times", std::to_string(actual));
  } else if (cmd == "expect-texture") {
    std::string ref = needWord(rest, "REF");
    std::string want = needWord(rest, "REF or texture name");
    Material* m = nullptr;
    // REF@1 means slot 1 of the object's renderer; without an @ the REF must itself resolve to a
    // material.
    if (size_t at = ref.rfind('@'); at != std::string::npos) {
      SceneObject& o = resolveObject(rt, ref.substr(0, at));
      Renderer& r = componentAt<Renderer>(o, "Renderer");
      // A negative slot turns into a huge unsigned number, so the one check against slotCount
      // refuses it too.
      size_t slot = static_cast<size_t>(integer(ref.substr(at + 1), "a slot number"));
      if (slot >= r.slotCount())
        usage(ref + ": the renderer has " + std::to_string(r.slotCount()) + " slots");
      m = r.materialAt(slot);
    } else {
      m = resolveRef(rt, ref).material;
      if (!m) usage(ref + " is not a material");
    }
    std::string wantName = want;
    // A dot or slash marks a REF to a texture, which is replaced by that texture's name; a plain
    // word is already the name.
    if (want.find('.') != std::string::npos || want.find('/') != std::string::npos) {
      Texture* t = resolveRef(rt, want).texture;
      if (!t) usage(want + " is not a texture");
      wantName = t->name;
    }
    // A missing material or texture reads as "none", which a script can expect by that word.
    std::string actual = m && m->mainTexture ? m->mainTexture->name : "none";
    if (actual != wantName) fail(ref + " textured " + wantName, actual);
  } else if (cmd == "expect-same-pose" || cmd == "expect-near") {
    std::string a = needWord(rest, "REF"), b = needWord(rest, "REF");
    SceneObject &oa = resolveObject(rt, a), &ob = resolveObject(rt, b);
    float d = distance(oa.position(), ob.position());
    if (cmd == "expect-near") {
      double m = number(needWord(rest, "METERS"), "metres");
      if (d > m) fail(a + " within " + formatNumber(m) + " m of " + b, formatNumber(d) + " m");
    } else {
      float ang = angleBetween(oa.rotation(), ob.rotation());
      // Allows 0.1 mm and 0.02 degrees for rounding in the two world poses.
      if (d > 1e-4f || ang > 0.02f)
        fail(a + " at the pose of " + b,
             formatNumber(d) + " m and " + formatNumber(ang) + " degrees apart");
    }
  } else if (cmd == "expect-log" || cmd == "expect-no-log") {
    std::string text = textArg(rest);
    // An empty TEXT gives neither command anything to look for.
    if (text.empty()) usage("missing TEXT");
    bool seen = host_.log.contains(text);
    if (cmd == "expect-log" && !seen) fail("a log line containing \"" + text + "\"", "none");
    if (cmd == "expect-no-log" && seen) fail("no log line containing \"" + text + "\"", "one");
  } else if (cmd == "expect-ad") {
    std::string want = needWord(rest, "none|interstitial|rewarded-interstitial|rewarded");
    if (want != "none" && want != "interstitial" && want != "rewarded-interstitial" &&
        want != "rewarded")
      usage("expect-ad takes none, interstitial, rewarded-interstitial or rewarded");
    // Without an ad hook the answer is "none", so `expect-ad none` passes there; expect-banner
    // reports a fault instead.
    std::string actual = host_.adOnShow ? host_.adOnShow() : "none";
    if (actual != want) fail("ad on show: " + want, actual);
  } else if (cmd == "expect-banner") {
    std::string pos = needWord(rest, "POSITION");
    std::string want = needWord(rest, "none|shown|hidden");
    if (want != "none" && want != "shown" && want != "hidden")
      usage("expect-banner takes none, shown or hidden");
    if (!host_.bannerState) usage("ads are not available in this build");
    std::string actual = host_.bannerState(pos);
    // An empty answer means the position name is unknown, as distinct from "none" for a known
    // position without a banner.
    if (actual.empty()) usage("unknown banner position " + pos);
    if (actual != want) fail("banner at " + pos + " " + want, actual);
  } else if (cmd == "screenshot") {
    std::string file = needWord(rest, "FILE.png");
    if (!host_.screenshot) usage("screenshot needs windowed mode (this run is headless)");
    if (!host_.screenshot(file)) usage("could not write the screenshot " + file);
  } else if (drive_.run(cmd, rest, host_, [this](double s) { return advance(s); })) {
  } else {
    // drive_.run, tried in the condition above, returns true for a command it handled, which is
    // why its branch is empty and an unrecognised word ends up here.
    usage("unknown command \"" + cmd + "\"");
  }
}

}  // namespace vorn
