/*
 * Holds the table that leads from a script word to the function carrying it out, and makes the
 * lookup and the help text from it. A cmd function takes its arguments off the front of c.rest,
 * then acts through the runtime or the host's callbacks. It just returns on success; usage is for
 * a line that cannot be carried out as written, fail for one whose expectation does not hold, and
 * the code after both relies on their not returning. Commands that need game time call c.advance,
 * while the expect commands read the state as it stands. Several host callbacks may be unset and
 * are tested before use.
 */
#include "app/script/script_commands.h"

#include <cmath>

#include "app/script/editor_commands.h"
#include "app/script/ref.h"
#include "app/script/script_limits.h"
#include "app/script/script_runner.h"
#include "app/script/script_words.h"
#include "engine/adsdk/ad_types.h"
#include "engine/audio/sound_source.h"
#include "engine/scene/components/renderer.h"
#include "engine/scene/ui_action.h"
#include "engine/ui/widgets.h"

namespace vorn {
namespace {

using namespace script;

// The length of one touch phase: long enough for the game to see it in a single frame.
constexpr double kFrame = 1.0 / 60.0;

// What the save file holds, not what the game shows: a write that failed is seen as not made.
std::string prefFound(const PrefStore& store, const std::string& key) {
  std::optional<PrefValue> v = store.storedValue(key);
  if (!v) return "absent";
  if (const int* n = std::get_if<int>(&*v)) return std::to_string(*n);
  // Texts are quoted and numbers are not, so the number 5 and the text "5" compare as different,
  // as do a missing key and the text "absent".
  return "\"" + std::get<std::string>(*v) + "\"";
}

// The reference is valid for as long as the object keeps the component. A missing component is a
// mistake in the script, so it goes to usage and not to fail.
template <class T>
T& componentAt(SceneObject& o, const char* what) {
  T* c = o.getComponent<T>();
  if (!c) usage(o.path() + " has no " + what);
  return *c;
}

// Takes the expected word itself, so the caller must have taken REF off c.rest before.
void expectBool(ScriptCall& c, bool actual, const std::string& ref, const char* what) {
  bool want = boolean(needWord(c.rest, "true or false"));
  if (actual != want)
    fail(ref + " " + what + " " + (want ? "true" : "false"), actual ? "true" : "false");
}

// "none|interstitial|rewarded-interstitial|rewarded": the words of the ad formats' own table.
std::string adWords(const char* sep) {
  // Built from the SDK's table, so a new format appears in the help and in the error text without
  // a change here.
  std::string out = "none";
  for (const adsdk::AdFormatInfo& f : adsdk::adFormats()) out += sep + std::string(f.name);
  return out;
}

void cmdWait(ScriptCall& c) {
  c.advance(scriptSeconds(needWord(c.rest, "SECONDS"), "wait"));
}

void cmdClick(ScriptCall& c) {
  std::string ref = needWord(c.rest, "REF");
  SceneObject& o = resolveObject(c.rt, ref);
  Button& b = componentAt<Button>(o, "Button");
  // activeInHierarchy takes the ancestors into account: a button in a closed panel cannot be
  // clicked by a script either. Both tests come before click, so a refused click changes nothing.
  if (!o.activeInHierarchy()) fail(ref + " visible to click it", "it is not visible");
  if (!b.interactable) fail(ref + " interactable to click it", "it is not interactable");
  b.click();
}

void cmdCall(ScriptCall& c) {
  std::string typeName = needWord(c.rest, "TYPE");
  std::string handlerName = needWord(c.rest, "HANDLER");
  const TypeInfo* t = c.rt.registry().find(typeName);
  if (!t) usage("no component type " + typeName);
  const HandlerInfo* h = t->handler(handlerName);
  if (!h) usage(typeName + " has no handler " + handlerName);
  // Found by type and not by REF: the handler is called on whichever component of that type is
  // live in the loaded scenes.
  Component* comp = liveComponent(*t);
  if (!comp) usage("no live " + typeName + " in the loaded scenes");
  // Stays empty for a handler without an argument. Words left on the line are refused in that
  // case, so a mistaken argument is not silently dropped.
  HandlerArg arg;
  if (h->arg == ArgKind::Int)
    arg = integer(needWord(c.rest, "ARG"), "an integer argument");
  else if (h->arg == ArgKind::String)
    arg = textArg(c.rest);
  else if (!c.rest.empty())
    usage(handlerName + " takes no argument");
  h->call(*comp, arg);
}

void cmdShow(ScriptCall& c) {
  // An object is visible only when its ancestors are active too, so the walk goes on up to the
  // root.
  for (SceneObject* o = &resolveObject(c.rt, needWord(c.rest, "REF")); o; o = o->parent())
    o->setActive(true);
}

void cmdType(ScriptCall& c) {
  std::string ref = needWord(c.rest, "REF");
  SceneObject& o = resolveObject(c.rt, ref);
  TextEntry* entry = o.getComponent<TextEntry>();
  if (!entry) {
    // Or the entry whose label this is.
    for (Scene* s : c.rt.scenes())
      s->forEachObject([&](SceneObject& x) {
        // The innermost test compares addresses, so it finds the entry whose label sits on this
        // very object. Once entry is set, later matches are passed over and the first one is kept.
        if (auto* e = x.getComponent<TextEntry>();
            e && !entry && e->label && &e->label->object() == &o)
          entry = e;
      });
  }
  if (!entry) usage(ref + " is neither a text entry nor the label of one");
  entry->type(textArg(c.rest));
}

// One frame of touch 0 in `t`.
void touchFrame(ScriptCall& c, const Touch& t) {
  c.rt.input().setTouches({t});
  c.advance(kFrame);
  // The finger is taken away after the frame, so a later command that advances time does not see
  // the touch again.
  c.rt.input().setTouches({});
}

void cmdDrag(ScriptCall& c) {
  Touch t;
  float dx = static_cast<float>(number(needWord(c.rest, "DX"), "DX"));
  float dy = static_cast<float>(number(needWord(c.rest, "DY"), "DY"));
  // Only the movement is set; the position stays at the Touch's own default.
  t.phase = TouchPhase::Moved;
  t.deltaPosition = {dx, dy};
  touchFrame(c, t);
}

// Each call covers one frame, so a longer press is written as begin, as many holds as frames are
// wanted, then end.
void cmdTouch(ScriptCall& c) {
  Touch t;
  std::string p = needWord(c.rest, "begin|hold|end");
  if (p == "begin")
    t.phase = TouchPhase::Began;
  else if (p == "hold")
    t.phase = TouchPhase::Stationary;
  else if (p == "end")
    t.phase = TouchPhase::Ended;
  else
    usage("touch takes begin, hold or end, not " + p);
  touchFrame(c, t);
}

// Touch 0 goes down and comes up again at pixel X, Y (y up), a frame each: a tap there.
void cmdTap(ScriptCall& c) {
  Touch t;
  t.position = {static_cast<float>(number(needWord(c.rest, "X"), "X")),
                static_cast<float>(number(needWord(c.rest, "Y"), "Y"))};
  t.phase = TouchPhase::Began;
  touchFrame(c, t);
  t.phase = TouchPhase::Ended;
  touchFrame(c, t);
}

void cmdHold(ScriptCall& c) {
  std::string control = needWord(c.rest, "CONTROL");
  double s = scriptSeconds(needWord(c.rest, "SECONDS"), "hold");
  // Starting from a copy of the present controls keeps the others as they are: throttle already on
  // stays on while "hold left 2" steers.
  VehicleControls before = c.rt.input().vehicle(), held = before;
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
  c.rt.input().setVehicle(held);
  c.advance(s);
  // Puts back what was set before, so a control that was already on does not drop when the hold
  // ends.
  c.rt.input().setVehicle(before);
}

void cmdDrive(ScriptCall& c) {
  // c.drive remembers which controls are pressed from one command to the next. The result is
  // ignored, because the table sends only press, release and autopilot here.
  c.drive.run(c.cmd, c.rest, c.host, c.advance);
}

void cmdWarp(ScriptCall& c) {
  std::string tag = needWord(c.rest, "TAG");
  SceneObject* target = nullptr;
  // Scenes are searched in their loaded order and the first active object with the tag wins.
  for (Scene* s : c.rt.scenes())
    if (!target) target = s->findActiveWithTag(tag);
  if (!target) usage("no visible object is tagged " + tag);
  // An unset callback and one that finds no vehicle are told the same way. The vehicle takes over
  // the target's rotation as well as its position.
  if (!c.host.warpVehicle || !c.host.warpVehicle(target->position(), target->rotation()))
    usage("there is no active player vehicle to warp");
}

void cmdAd(ScriptCall& c) {
  std::string what = needWord(c.rest, "close|earn");
  if (what != "close" && what != "earn") usage("ad takes close or earn, not " + what);
  if (!c.host.adCommand) usage("ads are not available in this build");
  // The flag is true for earn and false for close; a false result means there was no ad to act on.
  if (!c.host.adCommand(what == "earn")) fail("a full-screen ad on show", "none");
}

void cmdSetPref(ScriptCall& c) {
  std::string key = needWord(c.rest, "KEY");
  // The way VALUE is written decides the stored type, text or number, and expect-pref later tells
  // the two apart.
  Value v = parseValue(c.rest);
  if (v.isText)
    c.host.store.setString(key, v.text);
  else
    c.host.store.setInt(key, v.n);
}

void cmdExpectScene(ScriptCall& c) {
  std::string name = needWord(c.rest, "NAME");
  std::string actual = c.rt.activeScene() ? c.rt.activeScene()->name() : "none";
  if (actual != name) fail("scene " + name, actual);
}

void cmdExpectPref(ScriptCall& c) {
  std::string key = needWord(c.rest, "KEY");
  std::string found = prefFound(c.host.store, key);
  std::string want;
  // The bare word means there should be no key. The quoted text "absent" takes the other branch
  // and is compared with its quotes.
  if (c.rest == "absent") {
    want = "absent";
  } else {
    Value v = parseValue(c.rest);
    want = v.isText ? "\"" + v.text + "\"" : std::to_string(v.n);
  }
  // Added only once the values are known to differ, so the note cannot spoil a match. It tells a
  // failed disk write apart from a value the game never set.
  if (found != want && c.host.store.failedWrites() > 0)
    found += " (the save could not be written: " + c.host.store.lastWriteError() + ")";
  if (found != want) fail(key + " = " + want, found);
}

void cmdExpectActive(ScriptCall& c) {
  std::string ref = needWord(c.rest, "REF");
  // Looks at the object's own flag and ignores its ancestors: a child left on inside a closed
  // panel is active but not visible.
  expectBool(c, resolveObject(c.rt, ref).activeSelf(), ref, "active");
}

void cmdExpectVisible(ScriptCall& c) {
  std::string ref = needWord(c.rest, "REF");
  expectBool(c, resolveObject(c.rt, ref).activeInHierarchy(), ref, "visible");
}

void cmdExpectInteractable(ScriptCall& c) {
  std::string ref = needWord(c.rest, "REF");
  expectBool(c, componentAt<Button>(resolveObject(c.rt, ref), "Button").interactable, ref,
             "interactable");
}

void cmdExpectEnabled(ScriptCall& c) {
  std::string ref = needWord(c.rest, "REF");
  // Reads the Image component's switch, which is separate from whether the object is active.
  expectBool(c, componentAt<Image>(resolveObject(c.rt, ref), "Image").enabled(), ref, "enabled");
}

void cmdExpectText(ScriptCall& c) {
  std::string ref = needWord(c.rest, "REF");
  SceneObject& o = resolveObject(c.rt, ref);
  std::string want = textArg(c.rest), actual;
  // When an object has both, the label's text is the one compared.
  if (auto* l = o.getComponent<TextLabel>())
    actual = l->text;
  else if (auto* e = o.getComponent<TextEntry>())
    actual = e->text;
  else
    usage(ref + " has no TextLabel or TextEntry");
  if (actual != want) fail(ref + " showing \"" + want + "\"", "\"" + actual + "\"");
}

// An expect-static VALUE as the field reads: true and false as 1 and 0, a quoted text unquoted.
std::string staticValue(const std::string& value) {
  // Lets a script write true for a flag that is read as the number 1. A text field holding the
  // word true needs the quoted form, which skips these two lines.
  if (value == "true") return "1";
  if (value == "false") return "0";
  if (!value.empty() && value.front() == '"') return parseValue(value).text;
  return value;
}

void cmdExpectStatic(ScriptCall& c) {
  std::string ref = needWord(c.rest, "TYPE.FIELD");
  RefValue v = resolveRef(c.rt, ref);
  // A number comes before a text, and a text before a description. The comparison is between
  // texts, so a number has to be written the way formatNumber prints it.
  std::string actual = v.number ? formatNumber(*v.number) : v.text ? *v.text : v.describe();
  if (actual != staticValue(c.rest)) fail(ref + " = " + c.rest, actual);
}

void cmdExpectScalar(ScriptCall& c) {
  double want = number(needWord(c.rest, "VALUE"), "a number");
  double actual = c.cmd == "expect-timescale" ? c.rt.clock().timeScale() : c.rt.listenerVolume();
  // The margin allows for rounding: 0.7 held in a float is about 0.00000001 off the double the
  // script's number becomes. substr(7) drops "expect-", which leaves "timescale" or "volume" for
  // the message.
  if (std::fabs(actual - want) > 1e-6)
    fail(c.cmd.substr(7) + " " + formatNumber(want), formatNumber(actual));
}

void cmdExpectPlayed(ScriptCall& c) {
  std::string ref = needWord(c.rest, "REF");
  int want = integer(needWord(c.rest, "COUNT"), "a count");
  int actual = componentAt<SoundSource>(resolveObject(c.rt, ref), "SoundSource").playCount();
  // The count must match exactly; one play too many fails like one too few.
  if (actual != want)
    fail(ref + " played " + std::to_string(want) + " times", std::to_string(actual));
}

void cmdExpectTexture(ScriptCall& c) {
  std::string ref = needWord(c.rest, "REF");
  std::string want = needWord(c.rest, "REF or texture name");
  Material* m = nullptr;
  // The last @ splits REF from SLOT, so "Car/Body@2" is slot 2 of the renderer at Car/Body.
  // Without an @ the REF itself has to lead to a material.
  if (size_t at = ref.rfind('@'); at != std::string::npos) {
    SceneObject& o = resolveObject(c.rt, ref.substr(0, at));
    Renderer& r = componentAt<Renderer>(o, "Renderer");
    // A negative number turns into a huge one in this cast and is then caught by the slot count
    // test below.
    size_t slot = static_cast<size_t>(integer(ref.substr(at + 1), "a slot number"));
    if (slot >= r.slotCount())
      usage(ref + ": the renderer has " + std::to_string(r.slotCount()) + " slots");
    m = r.materialAt(slot);
  } else {
    m = resolveRef(c.rt, ref).material;
    if (!m) usage(ref + " is not a material");
  }
  std::string wantName = want;
  // A dot or slash marks a REF, and the name of the texture it leads to is used; anything else is
  // taken as a name. A texture whose own name has a dot or slash can therefore be given only
  // through a REF.
  if (want.find('.') != std::string::npos || want.find('/') != std::string::npos) {
    Texture* t = resolveRef(c.rt, want).texture;
    if (!t) usage(want + " is not a texture");
    wantName = t->name;
  }
  // Names are compared, not objects, so two textures of the same name count as equal. No material
  // and no texture both read as "none".
  std::string actual = m && m->mainTexture ? m->mainTexture->name : "none";
  if (actual != wantName) fail(ref + " textured " + wantName, actual);
}

void cmdExpectPose(ScriptCall& c) {
  std::string a = needWord(c.rest, "REF"), b = needWord(c.rest, "REF");
  SceneObject &oa = resolveObject(c.rt, a), &ob = resolveObject(c.rt, b);
  float d = distance(oa.position(), ob.position());
  if (c.cmd == "expect-near") {
    double m = number(needWord(c.rest, "METERS"), "metres");
    // A distance of exactly METERS still passes.
    if (d > m) fail(a + " within " + formatNumber(m) + " m of " + b, formatNumber(d) + " m");
  } else {
    float ang = angleBetween(oa.rotation(), ob.rotation());
    // Allows a tenth of a millimetre and a fiftieth of a degree for float rounding. Either one
    // exceeded is a failure, and the message gives both.
    if (d > 1e-4f || ang > 0.02f)
      fail(a + " at the pose of " + b,
           formatNumber(d) + " m and " + formatNumber(ang) + " degrees apart");
  }
}

void cmdExpectLog(ScriptCall& c) {
  std::string text = textArg(c.rest);
  // An empty TEXT names nothing to look for, so it is refused before the log is searched.
  if (text.empty()) usage("missing TEXT");
  bool seen = c.host.log.contains(text);
  if (c.cmd == "expect-log" && !seen) fail("a log line containing \"" + text + "\"", "none");
  if (c.cmd == "expect-no-log" && seen) fail("no log line containing \"" + text + "\"", "one");
}

void cmdExpectAd(ScriptCall& c) {
  std::string want = needWord(c.rest, "none or an ad format");
  if (want != "none" && !adsdk::adFormatFromName(want))
    usage("expect-ad takes " + adWords(", ") + ", not " + want);
  // Without ads in the run there is nothing on show, so "expect-ad none" holds there, while
  // expect-banner stops with a usage message.
  std::string actual = c.host.adOnShow ? c.host.adOnShow() : "none";
  if (actual != want) fail("ad on show: " + want, actual);
}

void cmdExpectBanner(ScriptCall& c) {
  std::string pos = needWord(c.rest, "POSITION");
  std::string want = needWord(c.rest, "none|shown|hidden");
  if (want != "none" && want != "shown" && want != "hidden")
    usage("expect-banner takes none, shown or hidden");
  if (!c.host.bannerState) usage("ads are not available in this build");
  std::string actual = c.host.bannerState(pos);
  // An empty state is the host's answer for a position it does not know, which is a mistake in the
  // script and not a failed expectation.
  if (actual.empty()) usage("unknown banner position " + pos);
  if (actual != want) fail("banner at " + pos + " " + want, actual);
}

void cmdExpectQuit(ScriptCall&) {
  // Reached only while the game runs: a quit before this line is handled by the runner.
  fail("the game to have quit", "it still running");
}

void cmdScreenshot(ScriptCall& c) {
  std::string file = needWord(c.rest, "FILE.png");
  if (!c.host.screenshot) usage("screenshot needs windowed mode (this run is headless)");
  if (!c.host.screenshot(file)) usage("could not write the screenshot " + file);
}

std::vector<ScriptCommand> makeTable() {
  std::vector<ScriptCommand> table = {
      {"wait", "wait SECONDS", "advance time in frames of 1/60 s", cmdWait},
      {"click", "click REF", "press the button at REF (fails if not visible or not interactable)",
       cmdClick},
      {"call", "call TYPE HANDLER [ARG]", "call a handler on the live component of TYPE", cmdCall},
      {"show", "show REF", "set REF and all its ancestors active", cmdShow},
      {"type", "type REF TEXT", "set the text of a text entry (or of the entry whose label REF is)",
       cmdType},
      {"drag", "drag DX DY", "touch 0 moves DX, DY pixels in one frame (y grows upward)", cmdDrag},
      {"touch", "touch begin|hold|end", "touch 0 in that phase for one frame", cmdTouch},
      {"tap", "tap X Y", "touch 0 goes down and up at pixel X, Y (y grows upward)", cmdTap},
      {"hold", "hold CONTROL SECONDS", "hold throttle, brake, left or right while time advances",
       cmdHold},
      {"press", "press CONTROL",
       "hold CONTROL until `release CONTROL`, while later commands advance time", cmdDrive},
      {"release", "release CONTROL",
       "let go of a control held by `press` (several may be held at once)", cmdDrive},
      {"autopilot", "autopilot SECONDS",
       "the autopilot drives the running level while time advances", cmdDrive},
      {"warp", "warp TAG", "put the active player vehicle at the first visible object with TAG",
       cmdWarp},
      {"ad", "ad close | ad earn",
       "close the full-screen ad / watch it to its reward, then close it", cmdAd},
      {"set-pref", "set-pref KEY VALUE", "", cmdSetPref},
      {"expect-scene", "expect-scene NAME", "", cmdExpectScene},
      {"expect-pref", "expect-pref KEY VALUE", "(the word absent for no key)", cmdExpectPref},
      {"expect-active", "expect-active REF true|false", "", cmdExpectActive},
      {"expect-visible", "expect-visible REF true|false", "", cmdExpectVisible},
      {"expect-interactable", "expect-interactable REF true|false", "", cmdExpectInteractable},
      {"expect-enabled", "expect-enabled REF true|false", "", cmdExpectEnabled},
      {"expect-text", "expect-text REF TEXT", "", cmdExpectText},
      {"expect-static", "expect-static TYPE.FIELD VALUE", "", cmdExpectStatic},
      {"expect-timescale", "expect-timescale VALUE", "", cmdExpectScalar},
      {"expect-volume", "expect-volume VALUE", "", cmdExpectScalar},
      {"expect-played", "expect-played REF COUNT", "", cmdExpectPlayed},
      {"expect-texture", "expect-texture REF REF|NAME",
       "(REF@SLOT for slot SLOT of a renderer's own materials)", cmdExpectTexture},
      {"expect-same-pose", "expect-same-pose REF REF", "", cmdExpectPose},
      {"expect-near", "expect-near REF REF METERS", "", cmdExpectPose},
      {"expect-log", "expect-log TEXT", "", cmdExpectLog},
      {"expect-no-log", "expect-no-log TEXT", "", cmdExpectLog},
      {"expect-ad", "expect-ad " + adWords("|"), "", cmdExpectAd},
      {"expect-banner", "expect-banner POSITION none|shown|hidden", "", cmdExpectBanner},
      {"expect-quit", "expect-quit",
       "the game has quit (by an earlier command); the script's last line", cmdExpectQuit},
      {"screenshot", "screenshot FILE.png", "(windowed mode only)", cmdScreenshot},
  };
  // The vector returned here lives until the loop ends and belongs to nobody else, so its rows can
  // be moved out instead of copied.
  for (ScriptCommand& c : editorCommands()) table.push_back(std::move(c));
  return table;
}

}  // namespace

const std::vector<ScriptCommand>& scriptCommands() {
  // Built at the first call and constant from then on, so pointers to its rows stay valid for the
  // rest of the program.
  static const std::vector<ScriptCommand> table = makeTable();
  return table;
}

// Gives null for an unknown word. Where several rows share a name the first is returned, so such
// rows must name the same function.
const ScriptCommand* findScriptCommand(const std::string& name) {
  for (const ScriptCommand& c : scriptCommands())
    if (c.name == name) return &c;
  return nullptr;
}

std::string scriptCommandList() {
  std::string out;
  for (const ScriptCommand& c : scriptCommands()) {
    std::string line = "    " + c.synopsis;
    if (!c.help.empty()) {
      // Help texts start in column 33, or one space after a synopsis that reaches further. "wait
      // SECONDS" with its indent is 16 characters and is padded to 33; the 54 of expect-custom
      // become 55.
      line.resize(std::max<size_t>(line.size() + 1, 33), ' ');
      line += c.help;
    }
    out += line + "\n";
  }
  return out;
}

}  // namespace vorn
