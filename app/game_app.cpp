#include "app/game_app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/editor/screen_controller.h"
#include "app/game_session.h"
#include "app/level_run.h"
#include "app/script/script_commands.h"
#include "app/script/script_runner.h"
#include "app/script_wiring.h"
#include "app/window_memory.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/base/log.h"
#include "engine/platform/audio_backend.h"
#include "engine/platform/window.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

int fatal(const std::string& message, int status = 2) {
  std::fprintf(stderr, "vorn-offroad: %s\n", message.c_str());
  return status;
}

// Real frame times for a player; long stalls (a dragged window) count as one tenth of a second.
double measuredFrame(std::chrono::steady_clock::time_point& last) {
  auto now = std::chrono::steady_clock::now();
  double dt = std::chrono::duration<double>(now - last).count();
  last = now;
  return std::clamp(dt, 0.0, 0.1);
}

int play(GameSession& session, const Options& o, const LogCapture& capture,
         const std::string& startScene) {
  Runtime& rt = session.runtime();
  std::unique_ptr<GameWindow> window;
  if (!o.headless) {
    std::string error;
    const fs::path saveDir = o.dataDir.empty() ? PrefStore::defaultDataDir() : fs::path(o.dataDir);
    window = GameWindow::open(rt, rememberedWindow(session.store(), saveDir), &error);
    if (!window) return fatal(error + " (run with --headless to play without a window)", 3);
    // The settings panel's graphics choice reaches the sun's shadows and the particles at once.
    window->setGraphicsQuality(
        [] { return hasPrefs() ? prefs().getInt(keys::GraphicsQuality) : 0; });
    // The editor turns pointer positions into rays through the window's drawable.
    GameWindow* w = window.get();
    EditorScreen::viewSize = [w] {
      int dw = 0, dh = 0;
      w->drawableSize(&dw, &dh);
      return Vec2{static_cast<float>(dw), static_cast<float>(dh)};
    };
  }
  // The window goes with this call; the editor's view size must not outlive it.
  struct ForgetView {
    ~ForgetView() { EditorScreen::viewSize = nullptr; }
  } forgetView;
  // Sound in a window only; without a device it goes on silent.
  std::unique_ptr<AudioBackend> audio = window ? createAudioBackend(rt) : nullptr;
  // In a window a level run shows the player's best run of it beside them.
  if (window) session.drive().setGhost(true);
  std::string first = startScene.empty() ? rt.sceneTable().front().name : startScene;
  if (!session.start(first)) {
    // An unknown name has been logged by the runtime already; a bad file is reported here.
    return rt.fatalError().empty() ? 2 : fatal(rt.fatalError());
  }
  // Scripts advance in fixed 1/60 s frames in a window too, so that they give the same results.
  auto fixedFrame = [&](double dt) {
    if (window && !window->pumpEvents()) return false;
    return session.frame(dt);
  };
  fixedFrame(GameSession::kFrame);  // scripts begin after the start scene's first frame
  int status = 0;
  const bool levelRun = o.autopilot || !o.replay.empty();
  if (levelRun && o.headless && o.script.empty()) return playLevelRunHeadless(session, o);
  // Headless without a script plays the built-in demo, showing each step as it goes.
  bool demo = o.headless && o.script.empty();
  std::string script =
      demo ? (GameSession::builtInAssets() / "demo/autopilot.script").string() : o.script;
  if (!script.empty()) {
    ScriptHost host(rt, session.store(), capture, fixedFrame);
    if (window)
      host.screenshot = [&window](const std::string& png) { return window->screenshot(png); };
    connectScriptHost(host, session);
    if (demo)
      host.echo = [](size_t n, const std::string& line) {
        std::printf("demo %3zu: %s\n", n, line.c_str());
      };
    status = ScriptRunner(host).runFile(script);
    if (demo && status == 0) std::puts("demo: finished the first level");
  } else if (window) {
    for (auto last = std::chrono::steady_clock::now();;) {
      if (window->pumpEvents() && session.frame(measuredFrame(last))) continue;
#ifdef __EMSCRIPTEN__
      // A page cannot close its tab: Exit starts the game over at its first scene instead of
      // leaving a dead page.
      if (rt.fatalError().empty() && rt.app().quitRequested()) {
        rt.app().cancelQuit();
        Log::info("exit: a page stays open; back to the first scene");
        if (rt.loadSceneNow(first)) continue;
      }
#endif
      break;
    }
  }
  if (!rt.fatalError().empty() && status == 0) status = fatal(rt.fatalError());
  return status;
}

}  // namespace

int runGame(const Options& o) {
  if (o.help) {
    std::fputs(usageText(), stdout);
    return 0;
  }
  if (o.helpScript) {
    std::fputs(scriptCommandList().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::puts("vorn-offroad " VORN_VERSION);
    std::printf("assets: %s\n", GameSession::builtInAssets().c_str());
    return 0;
  }
  if (!o.logFile.empty() && !Log::openFile(o.logFile))
    return fatal("cannot write the log file " + o.logFile);
  LogCapture capture;

  SessionOptions so;
  so.assets = o.assets;
  if (!so.assets.empty() && !fs::is_directory(so.assets))
    return fatal("the asset directory " + so.assets.string() + " does not exist");
  so.dataDir = o.dataDir;
  std::optional<RunRecord> replay;
  if (!o.replay.empty()) {
    std::string error;
    replay = loadReplay(o.replay, &error);
    if (!replay) return fatal(error);
  }
  // The demo plays a new player, a replay the save it recorded: neither touches the player's.
  bool demoDir = (o.headless && o.script.empty() && !o.autopilot && o.dataDir.empty()) || replay;
  if (demoDir) {
    std::string tmpl = (fs::temp_directory_path() / "vorn-demo-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return fatal("cannot make a temporary directory for the demo");
    so.dataDir = tmpl;
    if (!replay) std::printf("demo: a new player's saves go to %s for this run\n", tmpl.c_str());
  }
  so.ads.fill = adsdk::fillModeFromName(o.ads).value_or(adsdk::FillMode::Fill);
  so.ads.latency = o.adLatency;
  so.ads.seed = replay ? replay->seed : o.seed;
  so.headless = o.headless;

  std::unique_ptr<GameSession> session;
  try {
    session = std::make_unique<GameSession>(so);
  } catch (const std::runtime_error& e) {
    return fatal(std::string("cannot open the save store: ") + e.what());
  }
  if (!o.customLevel.empty()) {
    if (!fs::is_regular_file(o.customLevel))
      return fatal("the level file " + o.customLevel + " does not exist");
    session->setCustomLevel(o.customLevel);
  }
  std::string recordError;
  session->drive().onWriteError([&recordError](const std::string& e) { recordError = e; });
  std::string startScene = prepareLevelRun(*session, o, replay ? &*replay : nullptr);
  int status = play(*session, o, capture, startScene);
  std::string dump = o.dumpPrefs ? session->store().dumpJson() : "";
  const PrefStore& store = session->store();
  std::string unsaved;
  if (store.failedWrites() > 0)
    unsaved = std::to_string(store.failedWrites()) + " writes to " + store.filePath().string() +
              " failed (the last: " + store.lastWriteError() + ")";
  session.reset();  // the store is checkpointed and closed here
  // What the game showed as earned and the file does not hold is never a silent success.
  if (!unsaved.empty() && status == 0)
    status = fatal("the progress of this run was not all saved: " + unsaved);
  if (!recordError.empty() && status == 0)
    status = fatal("the run was not recorded: " + recordError);
  if (demoDir) fs::remove_all(so.dataDir);
  if (o.dumpPrefs) std::printf("%s\n", dump.c_str());
  Log::closeFile();
  return status;
}

}  // namespace vorn
