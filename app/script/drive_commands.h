// The script's driving commands beyond `hold`: `press CONTROL` and `release CONTROL` keep
// controls held across later commands, as a player's thumbs stay on the pedals while other
// things happen, and `autopilot SECONDS` lets the autopilot drive the running level meanwhile.
#pragma once

#include <functional>
#include <string>

namespace vorn {

struct ScriptHost;

class DriveCommands {
 public:
  // Runs `cmd` when it is one of these commands (false when it is not). `advance` lets time run
  // as `wait` does. Throws ScriptError for a bad argument or when no level is running.
  bool run(const std::string& cmd, const std::string& args, ScriptHost& host,
           const std::function<bool(double seconds)>& advance);

 private:
  void apply(ScriptHost& host) const;

  bool throttle_ = false, brake_ = false, left_ = false, right_ = false;
};

}  // namespace vorn
