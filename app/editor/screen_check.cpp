// Check on the editor screen: the level is saved and proven in the background (the autopilot
// with every vehicle), the panel shows the runs as they come in, then each vehicle's end, the
// pickups no run took and the medal times; the ground shows where runs came to grief.
#include <cstdio>

#include "app/editor/editor_session.h"
#include "app/editor/screen_controller.h"
#include "core/game_table.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

std::string secondsText(int ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", ms / 1000.0);
  return buf;
}

std::string count(size_t n, const char* one, const char* more) {
  return std::to_string(n) + " " + (n == 1 ? one : more);
}

std::string percent(float share) {
  return std::to_string(static_cast<int>(share * 100 + 0.5f)) + " %";
}

}  // namespace

void EditorScreen::Check() {
  Session& s = session();
#ifdef __EMSCRIPTEN__
  // A page cannot start the game again beside itself to drive the runs.
  s.status = "Check needs the desktop game: the browser's cannot prove a level";
  refreshLabels();
  return;
#endif
  if (!saveNow()) return;
  std::error_code ec;
  const fs::path game = fs::read_symlink("/proc/self/exe", ec);
  if (std::string error = editor()->startProof(game); !error.empty()) {
    s.status = "The check could not start: " + error;
    refreshLabels();
    return;
  }
  s.checking = true;
  if (CheckPanel) CheckPanel->setActive(true);
  if (CheckText) CheckText->text = "Checking " + s.name + " with every vehicle...";
  s.status = "Checking";
  refresh();
}

void EditorScreen::CloseCheck() {
  if (CheckPanel) CheckPanel->setActive(false);
}

void EditorScreen::pollCheck() {
  Session& s = session();
  EditorSession* e = editor();
  if (!s.checking || !e) return;
  ProofProgress p = e->pollProof();
  if (!p.done) {
    if (CheckText)
      CheckText->text = "Checking " + s.name + ": " + std::to_string(p.runsDone) + " of " +
                        std::to_string(p.runsTotal) + " runs done";
    return;
  }
  s.checking = false;
  const ProofResult* proof = e->proof();
  if (!proof) {
    // The level was changed while the runs drove it: their findings are of another level.
    if (CheckText) CheckText->text = "The level changed during the check: check it again";
    s.status = "The check is out of date";
    refresh();
    return;
  }
  // The medal times the check set go into the saved level with its proof.
  std::string error = e->save(s.name);
  if (CheckText) CheckText->text = checkSummary() + (error.empty() ? "" : "\n" + error);
  s.status =
      proof->proven() ? "Checked: the level can be finished" : "Checked: no vehicle finished";
  refresh();
}

std::string EditorScreen::checkSummary() const {
  const ProofResult* proof = editor() ? editor()->proof() : nullptr;
  if (!proof) return "";
  const ProofResult& p = *proof;
  std::string out;
  for (const VehicleRun& r : p.runs) {
    std::string name = r.vehicle >= 0 && r.vehicle < game::kVehicleCount
                           ? std::string(game::kVehicles[static_cast<size_t>(r.vehicle)].name)
                           : "Vehicle " + std::to_string(r.vehicle + 1);
    out += name + ": ";
    switch (r.end) {
      case RunEnd::Finished:
        out += "finished in " + secondsText(r.runMs);
        break;
      case RunEnd::Stuck:
        out += "got stuck at " + percent(r.routeAt) + " of the route";
        break;
      case RunEnd::Flipped:
        out += "flipped at " + percent(r.routeAt) + " of the route";
        break;
      case RunEnd::Fell:
        out += "fell at " + percent(r.routeAt) + " of the route";
        break;
      case RunEnd::Failed:
        out += "could not run (" + r.message + ")";
        break;
    }
    out += "\n";
  }
  if (p.coinsMissed.empty() && p.boxesMissed.empty())
    out += "Every pickup was taken by some run\n";
  else
    out += "No run took " + count(p.coinsMissed.size(), "coin", "coins") + " and " +
           count(p.boxesMissed.size(), "coin box", "coin boxes") + " (the violet posts)\n";
  if (p.proven())
    out += "Medals: silver " + secondsText(p.silverMs) + ", gold " + secondsText(p.goldMs);
  else
    out += "No vehicle finished: the level is not offered for play yet";
  return out;
}

}  // namespace vorn
