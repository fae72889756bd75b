/*
 * Turns the argument list into an Options value or a single error message, and builds the help
 * text. The parser walks the list once from left to right: plain flags set a bool, and options
 * with a value take the next argument through a shared lambda. The first bad argument ends the
 * walk, and a repeated option keeps its last value. Rules between options are checked after the
 * walk, so the order in which they were typed does not matter.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/game_table.h"

namespace vorn {

// The text is built on the first call and kept in a static string that is not changed afterwards,
// so the returned pointer stays valid for later use.
const char* usageText() {
  // The level and vehicle ranges are the game table's.
  static const std::string text =
      std::string(
          "usage: vorn-offroad [options]\n"
          "  --headless            run without a window or audio (fixed 1/60 s frames)\n"
          "  --data-dir DIR        keep the save store in DIR\n"
          "  --script FILE         run an automation script, then exit (0 passed, 1 failed, 2 "
          "error)\n"
          "  --scene NAME          start in scene NAME instead of the first scene\n"
          "  --assets DIR          read scene files and assets from DIR\n"
          "  --ads fill|none|flaky simulated ad fill (default fill)\n"
          "  --ad-latency SECONDS  simulated ad load latency (default 0.5)\n"
          "  --seed N              seed of the simulated ad network (default 1)\n"
          "  --dump-prefs          print the save store as JSON at exit\n"
          "  --log FILE            append the debug log to FILE\n"
          "  --autopilot           the autopilot drives the level (headless: one run, then exit\n"
          "                        0 finished, 1 not)\n"
          "  --full-throttle       the autopilot keeps to the route with the throttle held open\n"
          "                        (a measure of a vehicle's pace; with --autopilot)\n"
          "  --level N             the level to drive, 1 to ") +
      std::to_string(game::kLevelCount) +
      " (default: the first not completed)\n"
      "  --vehicle N           the vehicle to drive, 1 to " +
      std::to_string(game::kVehicleCount) +
      " (default 1)\n"
      "  --record FILE         record each level run's inputs to FILE\n"
      "  --replay FILE         play a recorded run back exactly (headless: 0 repeated, 1 not)\n"
      "  --custom-level FILE   the autopilot drives the level file FILE (a custom level) in the\n"
      "                        first level's place (headless: its proof line too)\n"
      "  --help                show this text\n"
      "  --help-script         list the automation script's commands\n"
      "  --version             show the version\n";
  return text.c_str();
}

// `args` holds only the options: a program name in args[0] would be reported as an unknown option.
// On an error the options read so far stay in the result, so check `error` before using them.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> const std::string* {
      // A word starting with "--" counts as a missing value, so "--log --headless" reports that
      // --log needs a file. A single dash passes: "--level -5" gets as far as the range check.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = a + " needs " + what;
        return nullptr;
      }
      // Advancing `i` here makes the loop step past the value: for "--level 3 --headless", `i`
      // goes from 0 to 1 here and the loop moves on to 2.
      return &args[++i];
    };
    if (a == "--headless")
      o.headless = true;
    else if (a == "--dump-prefs")
      o.dumpPrefs = true;
    else if (a == "--autopilot")
      o.autopilot = true;
    else if (a == "--full-throttle")
      o.fullThrottle = true;
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--help-script")
      o.helpScript = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--data-dir" || a == "--script" || a == "--scene" || a == "--assets" ||
             a == "--log" || a == "--record" || a == "--replay" || a == "--custom-level") {
      const std::string* v = value(a == "--scene"                         ? "a scene name"
                                   : a == "--data-dir" || a == "--assets" ? "a directory"
                                                                          : "a file");
      if (!v) return r;
      // An empty string in Options means the option was not given, so accepting one here would
      // quietly select the default.
      if (v->empty()) {
        r.error = a + " needs a non-empty value";
        return r;
      }
      (a == "--data-dir"       ? o.dataDir
       : a == "--script"       ? o.script
       : a == "--scene"        ? o.scene
       : a == "--assets"       ? o.assets
       : a == "--record"       ? o.record
       : a == "--replay"       ? o.replay
       : a == "--custom-level" ? o.customLevel
                               : o.logFile) = *v;
    } else if (a == "--ads") {
      const std::string* v = value("fill, none or flaky");
      if (!v) return r;
      if (*v != "fill" && *v != "none" && *v != "flaky") {
        r.error = "--ads takes fill, none or flaky, not \"" + *v + "\"";
        return r;
      }
      o.ads = *v;
    } else if (a == "--ad-latency") {
      const std::string* v = value("a number of seconds");
      if (!v) return r;
      double d = 0;
      auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), d);
      // Parsing stops at the first character that does not fit, so the end pointer must be checked
      // too: "2s" reads as 2 and is refused for the "s". The isfinite test is needed for "nan",
      // which from_chars accepts and which neither range comparison would catch.
      if (ec != std::errc() || p != v->data() + v->size() || !std::isfinite(d) || d < 0 ||
          d > 600) {
        r.error = "--ad-latency takes a number of seconds from 0 to 600, not \"" + *v + "\"";
        return r;
      }
      o.adLatency = d;
    } else if (a == "--level" || a == "--vehicle") {
      bool level = a == "--level";
      const std::string* v = value(level ? "a level number" : "a vehicle number");
      if (!v) return r;
      int n = 0, top = level ? game::kLevelCount : game::kVehicleCount;
      auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
      // 0 is refused because Options uses it for "from the save". A number too large for an int is
      // refused through `ec`.
      if (ec != std::errc() || p != v->data() + v->size() || n < 1 || n > top) {
        r.error = a + " takes a number from 1 to " + std::to_string(top) + ", not \"" + *v + "\"";
        return r;
      }
      (level ? o.level : o.vehicle) = n;
    } else if (a == "--seed") {
      const std::string* v = value("a whole number");
      if (!v) return r;
      unsigned n = 0;
      auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
      // Reading into an unsigned refuses a minus sign, so "-1" is an error and does not wrap round
      // to a large seed.
      if (ec != std::errc() || p != v->data() + v->size()) {
        r.error = "--seed takes a whole number from 0 to 4294967295, not \"" + *v + "\"";
        return r;
      }
      o.seed = n;
    } else {
      // Words without dashes end up here as well, such as the "1" in "--headless 1".
      r.error = "unknown option \"" + a + "\" (see --help)";
      return r;
    }
  }
  // A non-zero level or vehicle means the option was given, since both ranges start at 1.
  if (!o.replay.empty() && (o.autopilot || !o.record.empty() || o.level || o.vehicle))
    r.error =
        "--replay plays the level, vehicle and inputs it recorded: it takes no --autopilot, "
        "--record, --level or --vehicle";
  else if (o.fullThrottle && !o.autopilot)
    r.error = "--full-throttle is a way for the autopilot to drive: give --autopilot too";
  // Returning here keeps the first message: the check below would otherwise overwrite it when both
  // rules are broken.
  if (!r.error.empty()) return r;
  // --vehicle and --record stay allowed with a custom level.
  if (!o.customLevel.empty() && (o.level || !o.replay.empty() || !o.autopilot))
    r.error =
        "--custom-level is driven by the autopilot: it takes --autopilot, and no --level or "
        "--replay";
  return r;
}

}  // namespace vorn
