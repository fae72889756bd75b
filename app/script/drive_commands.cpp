/*
 * Keeps a flag for each held driving control and writes all of them together to the runtime's
 * input. Press and release change one flag and write at once, but time passes only in later
 * commands. Autopilot lets time pass itself, then writes the flags again.
 */
#include "app/script/drive_commands.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "app/script/ref.h"
#include "app/script/script_runner.h"

namespace vorn {
namespace {

[[noreturn]] void usage(const std::string& why) {
  throw ScriptError{2, why};
}

std::vector<std::string> words(const std::string& args) {
  std::istringstream in(args);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace

void DriveCommands::apply(ScriptHost& host) const {
  VehicleControls c;
  c.throttle = throttle_ ? 1.0f : 0.0f;
  c.brake = brake_ ? 1.0f : 0.0f;
  // Both sides held cancel out, as two thumbs on both arrows do.
  c.steer = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
  host.runtime.input().setVehicle(c);
}

bool DriveCommands::run(const std::string& cmd, const std::string& args, ScriptHost& host,
                        const std::function<bool(double)>& advance) {
  if (cmd != "press" && cmd != "release" && cmd != "autopilot") return false;
  std::vector<std::string> w = words(args);
  if (w.size() != 1) usage(cmd + (cmd == "autopilot" ? " takes SECONDS" : " takes one CONTROL"));
  if (cmd == "autopilot") {
    double s = 0;
    auto [p, ec] = std::from_chars(w[0].data(), w[0].data() + w[0].size(), s);
    // from_chars stops at the first character that does not fit, so the end check refuses "5s"; it
    // also reads "inf" and "nan", which isfinite refuses.
    if (ec != std::errc() || p != w[0].data() + w[0].size() || !std::isfinite(s) || s < 0)
      usage("autopilot takes a positive number of seconds, not \"" + w[0] + "\"");
    // An unset hook and one that answers false are reported alike, before time has advanced.
    if (!host.autopilot || !host.autopilot(true))
      usage("the autopilot drives a level: no level is running");
    advance(s);
    host.autopilot(false);
    apply(host);  // whatever `press` holds is held again
    return true;
  }
  bool on = cmd == "press";
  const std::string& control = w[0];
  if (control == "throttle")
    throttle_ = on;
  else if (control == "brake")
    brake_ = on;
  else if (control == "left")
    left_ = on;
  else if (control == "right")
    right_ = on;
  else
    usage(cmd + " takes throttle, brake, left or right, not " + control);
  apply(host);
  return true;
}

}  // namespace vorn
