// press and release hold vehicle controls across later commands, several at once, and `hold`
// still works on top of them: what every frame of the script's time sees.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_session.h"
#include "app/script/script_runner.h"
#include "support/temp_dir.h"

namespace vorn::testing {
namespace {

TEST(DriveCommands, PressedControlsHoldWhileTimeRuns) {
  struct Case {
    const char* script;
    VehicleControls during;  // every frame of the last line's time
    VehicleControls after;
  };
  const Case cases[] = {
      {"press throttle\npress left\nwait 0.1", {1, 0, -1}, {1, 0, -1}},
      {"press left\npress right\nwait 0.1", {0, 0, 0}, {0, 0, 0}},
      {"press throttle\nhold brake 0.1", {1, 1, 0}, {1, 0, 0}},
      {"press throttle\npress right\nrelease throttle\nwait 0.1", {0, 0, 1}, {0, 0, 1}},
      {"press brake\nrelease brake\nrelease left\nwait 0.1", {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    TempDir data;
    SessionOptions so;
    so.dataDir = data.path();
    GameSession session(so);
    ASSERT_TRUE(session.start("scenes/fixtures/button_show.json"));
    Runtime& rt = session.runtime();
    LogCapture capture;
    std::vector<VehicleControls> seen;
    ScriptHost host(rt, session.store(), capture, [&](double dt) {
      seen.push_back(rt.input().vehicle());
      return session.frame(dt);
    });
    std::vector<std::string> lines;
    std::string text = c.script;
    for (size_t at = 0; at != std::string::npos;) {
      size_t nl = text.find('\n', at);
      lines.push_back(text.substr(at, nl == std::string::npos ? nl : nl - at));
      at = nl == std::string::npos ? nl : nl + 1;
    }
    ASSERT_EQ(ScriptRunner(host).runLines(lines, "test"), 0);
    ASSERT_EQ(seen.size(), 6u);
    for (const VehicleControls& v : seen) EXPECT_EQ(v, c.during);
    EXPECT_EQ(rt.input().vehicle(), c.after);
  }
}

}  // namespace
}  // namespace vorn::testing
