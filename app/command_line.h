// The command line of vorn-offroad. A bad flag is one clear message and exit status 2.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct Options {
  bool headless = false;
  std::string dataDir;  // empty = the user's data directory
  std::string script;
  std::string scene;   // empty = the first scene
  std::string assets;  // empty = the built-in asset directory
  std::string ads = "fill";
  double adLatency = 0.5;
  unsigned seed = 1;
  bool dumpPrefs = false;
  std::string logFile;
  // A level run: the autopilot drives (level and vehicle 1-based; 0 = from the save), its
  // inputs are recorded to `record`, or a recorded run is played back from `replay`.
  bool autopilot = false;
  bool fullThrottle = false;  // the autopilot holds the throttle open (a measure of pace)
  int level = 0;
  int vehicle = 0;
  std::string record;
  std::string replay;
  // A level file played in the place of the first level (a custom level's, its pictures beside
  // it); with --autopilot headless the run is also printed as a proof's line.
  std::string customLevel;
  bool help = false;
  bool helpScript = false;
  bool version = false;
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: print it and exit 2
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

}  // namespace vorn
