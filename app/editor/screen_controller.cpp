/*
 * Runs the level editor's screen: buttons and pointer change the level or the tool settings, and
 * the labels, ground, markers and look are then shown again from them. Tool, view, name and status
 * sit in one static Session, so they outlast the scene and are there again after a test drive,
 * while the level itself belongs to the EditorSession. Each frame handles the pointer, polls a
 * check under way, refreshes if the level's revision has moved on, and places the camera. Handlers
 * that change only settings refresh just the labels or markers.
 */
#include "app/editor/screen_controller.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "ads/ads_manager.h"
#include "app/editor/editor_session.h"
#include "app/editor/screen_custom_page.h"
#include "app/editor/screen_link.h"
#include "app/game_session.h"
#include "core/game_table.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/base/log.h"
#include "engine/scene/components/camera.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "gameplay/gameplay_vorn_kx.h"

namespace vorn {
namespace {

constexpr const char* kEditorScene = "LevelEditorVorn1";

std::string oneDecimal(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

const char* sculptName(Sculpt s) {
  switch (s) {
    case Sculpt::Raise:
      return "raise";
    case Sculpt::Lower:
      return "lower";
    case Sculpt::Smooth:
      return "smooth";
    case Sculpt::Flatten:
      return "flatten";
  }
  return "";
}

}  // namespace

// A function static, shared by whichever EditorScreen is alive; resetSession() puts all of it back
// to the defaults.
EditorScreen::Session& EditorScreen::session() {
  static Session s;
  return s;
}

void EditorScreen::resetSession() {
  session() = Session{};
}

// Null while no game session is linked; level() asserts that there is one.
EditorSession* EditorScreen::editor() const {
  GameSession* g = linkedSession();
  return g ? &g->editor() : nullptr;
}

// Makes a 256 by 512 meadow when nothing has been made or opened yet, so the other methods can use
// the level without asking first. Even a mere read can thus create it.
EditLevel& EditorScreen::level() const {
  EditorSession* e = editor();
  assert(e && "the editor screen runs inside a game session (linkScreens)");
  if (!e->level()) (void)e->newLevel(256, 512, Biome::Meadow);
  return *e->level();
}

void EditorScreen::start() {
  Runtime::current()->clock().setTimeScale(1);
  // The tool bar runs along the top of the screen where the menus' banners stand.
  if (AdsManager* ads = AdsManager::instance.get()) ads->hideAllAdmobBanners();
  Session& s = session();
  // Back from a test drive: the game's own save again, the run's record kept.
  std::string said = editor()->play().end();
  if (!said.empty()) s.status = said;
  // The top view is chosen only the first time, so coming back from a drive keeps the place and
  // zoom the user had.
  if (!s.viewSet) {
    s.view = EditorView::top(level().data().width(), level().data().length());
    s.viewSet = true;
  }
  // A check can still be under way from before the scene was left; its panel then shows again and
  // pollCheck() goes on with it.
  if (CheckPanel) CheckPanel->setActive(s.checking);
  if (DrivePanel) DrivePanel->setActive(false);
  if (NameEntry) NameEntry->setText(s.name);
  refresh();
}

// The pointer and the check come first, as both can change the level; the revision test then shows
// their changes in the same frame. The camera goes last to follow a view that was just dragged.
void EditorScreen::update() {
  handlePointer();
  pollCheck();
  // This also catches changes made from outside the screen, such as by a script's editor commands.
  if (level().revision() != shownRevision_) refresh();
  placeCamera();
}

void EditorScreen::refresh() {
  // Noted first, so that update() does not refresh again for the same revision.
  shownRevision_ = level().revision();
  showGround();
  showMarkers();
  showLook();
  refreshLabels();
}

void EditorScreen::refreshLabels() {
  Session& s = session();
  std::string tool;
  switch (s.tool) {
    case Tool::View:
      tool = "View: drag to move";
      break;
    case Tool::Sculpt:
      tool = std::string("Sculpt: ") + sculptName(s.sculpt);
      break;
    case Tool::Paint:
      tool = std::string("Paint: ") + paintName(s.surface);
      break;
    case Tool::Route:
      tool = "Route: tap to add, drag to move";
      break;
    case Tool::Place:
      tool = "Place: " + s.place;
      break;
    case Tool::Scatter:
      tool = "Scatter: " + s.scenery + " (drag over an area)";
      break;
  }
  if (ToolText) ToolText->text = tool;
  if (BrushText) {
    // The route tool has no brush, so its speed takes over this label. Strength is rounded to a
    // whole percent, since steps of 0.1 are not exact in a float and cutting could show one too
    // few.
    if (s.tool == Tool::Route)
      BrushText->text = "Speed " + oneDecimal(s.routeSpeed) + " m/s";
    else
      BrushText->text = "Brush " + oneDecimal(s.brushRadius) + " m, strength " +
                        std::to_string(static_cast<int>(std::lround(s.brushStrength * 100))) + " %";
  }
  if (LookText) LookText->text = std::string("Look: ") + biomeName(level().data().biome);
  if (ViewText) ViewText->text = s.view.mode == EditorView::Mode::Top ? "Top view" : "Level view";
  if (NameText) NameText->text = level().dirty() ? "Changed since saved" : "Saved";
  if (StatusText) StatusText->text = s.status;
  if (UndoButton) UndoButton->interactable = level().canUndo();
  if (RedoButton) RedoButton->interactable = level().canRedo();
}

// Shows the outcome of an edit: the given text if it was done, else its error. It refreshes in
// both cases.
void EditorScreen::report(const EditOutcome& o, const std::string& done) {
  session().status = o ? done : o.error;
  refresh();
}

void EditorScreen::placeCamera() {
  if (!ViewCamera) return;
  EditorView& v = session().view;
  // The view takes its field of view from the camera before it is asked for position and rotation,
  // so a change to the camera's setting is picked up each frame.
  if (Camera* c = ViewCamera->getComponent<Camera>()) v.fieldOfView = c->fieldOfView;
  ViewCamera->setPosition(v.position());
  ViewCamera->setRotation(v.rotation());
}

// Tools.

void EditorScreen::ViewTool() {
  session().tool = Tool::View;
  refreshLabels();
}

// An unknown name is only logged, and the tool in hand stays as it was.
void EditorScreen::SculptTool(const std::string& how) {
  std::optional<Sculpt> s = sculptNamed(how);
  if (!s) {
    Log::warning("EditorScreen.SculptTool: no sculpt named \"" + how + "\"");
    return;
  }
  session().tool = Tool::Sculpt;
  session().sculpt = *s;
  refreshLabels();
}

void EditorScreen::PaintTool(const std::string& surface) {
  std::optional<Paint> s = paintNamed(surface);
  if (!s) {
    Log::warning("EditorScreen.PaintTool: no surface named \"" + surface + "\"");
    return;
  }
  session().tool = Tool::Paint;
  session().surface = *s;
  refreshLabels();
}

void EditorScreen::RouteTool() {
  session().tool = Tool::Route;
  refreshLabels();
}

void EditorScreen::PlaceTool(const std::string& what) {
  session().tool = Tool::Place;
  session().place = what;
  refreshLabels();
}

void EditorScreen::ScatterTool(const std::string& kind) {
  session().tool = Tool::Scatter;
  session().scenery = kind;
  refreshLabels();
}

// Only the sign of step counts, and 0 goes down. A step up and one down cancel out except at the
// limits: 50 up gives 62.5, held to 60, and down again gives 48.
void EditorScreen::BrushSize(int step) {
  float& r = session().brushRadius;
  r = std::clamp(step > 0 ? r * 1.25f : r / 1.25f, 2.0f, 60.0f);
  refreshLabels();
}

// Moves in tenths between 0.1 and 1, so the brush never reaches a strength of 0.
void EditorScreen::BrushStrength(int step) {
  float& k = session().brushStrength;
  k = std::clamp(k + (step > 0 ? 0.1f : -0.1f), 0.1f, 1.0f);
  refreshLabels();
}

// Moves by 2 m/s between 2 and 40, so a speed of 39 goes up to 40, not 41.
void EditorScreen::RouteSpeed(int step) {
  float& v = session().routeSpeed;
  v = std::clamp(v + (step > 0 ? 2.0f : -2.0f), 2.0f, 40.0f);
  refreshLabels();
}

// The two factors are inverses (0.8 x 1.25 = 1), so a step each way brings the zoom back unless
// the view limits it.
void EditorScreen::Zoom(int step) {
  session().view.zoom(step > 0 ? 0.8f : 1.25f);
  showMarkers();
}

void EditorScreen::Undo() {
  Session& s = session();
  s.status = level().undo() ? "Undone" : "Nothing to undo";
  refresh();
}

void EditorScreen::Redo() {
  Session& s = session();
  s.status = level().redo() ? "Redone" : "Nothing to redo";
  refresh();
}

void EditorScreen::TopView() {
  Session& s = session();
  s.view = EditorView::top(level().data().width(), level().data().length());
  showMarkers();
  refreshLabels();
}

// Looks from the level's start, at the height of the ground there and in the direction the start
// faces.
void EditorScreen::LevelView() {
  Session& s = session();
  const LevelData& d = level().data();
  s.view = EditorView::level(d.start.at, d.heightAt(d.start.at), d.start.yaw);
  showMarkers();
  refreshLabels();
}

// Goes round: the last look has index kBiomeCount - 1, and one more modulo the count is 0, the
// first.
void EditorScreen::NextLook() {
  auto next = static_cast<Biome>((static_cast<int>(level().data().biome) + 1) % kBiomeCount);
  report(level().setBiome(next), std::string("The look is now ") + biomeName(next));
}

void EditorScreen::NewFlat() {
  Session& s = session();
  // Read before newLevel() replaces the level, so the new ground keeps the look.
  const Biome look = level().data().biome;
  std::string error = editor()->newLevel(256, 512, look);
  // Lets go of a check under way: pollCheck() returns early from now on, so the old level's runs
  // are not reported against this one.
  s.checking = false;
  s.view = EditorView::top(level().data().width(), level().data().length());
  s.status = error.empty() ? "A new flat ground" : error;
  refresh();
}

void EditorScreen::OpenLevel(int level) {
  Session& s = session();
  std::string error = editor()->openGameLevel(level);
  s.checking = false;
  if (error.empty()) {
    // The parameter hides the method level(), hence this->. The view is reset only on success, as
    // after an error the old level is still being edited.
    s.view = EditorView::top(this->level().data().width(), this->level().data().length());
    s.status = "Level " + std::to_string(level) + " opened as a start";
  } else {
    s.status = error;
  }
  refresh();
}

// Call it once the level is open: the view is sized from the level now being edited.
void EditorScreen::opened(const std::string& name) {
  Session& s = session();
  s.name = name;
  if (NameEntry) NameEntry->setText(name);
  s.checking = false;
  s.view = EditorView::top(level().data().width(), level().data().length());
}

void EditorScreen::OpenMine() {
  Session& s = session();
  std::vector<CustomLevels::Entry> mine = editor()->customLevels();
  if (mine.empty()) {
    s.status = "No levels of your own yet: Save one first";
    refreshLabels();
    return;
  }
  // The one after the level being edited, by name; the first after the last.
  size_t next = 0;
  // With three levels and the last being edited, (2 + 1) % 3 gives 0, the first. If the edited
  // level is not among them, next stays 0.
  for (size_t i = 0; i < mine.size(); ++i)
    if (mine[i].name == editor()->name()) next = (i + 1) % mine.size();
  const std::string& name = mine[next].name;
  if (std::string error = editor()->openCustom(name); !error.empty()) {
    s.status = error;
  } else {
    opened(name);
    s.status = "Opened " + name;
  }
  refresh();
}

// Changes only the name the next save will use; nothing is written here. A name with a problem is
// refused and the entry shows the former one again.
void EditorScreen::NameEdited() {
  Session& s = session();
  if (!NameEntry) return;
  const std::string& name = NameEntry->text;
  std::string problem = levelNameProblem(name);
  if (!problem.empty()) {
    s.status = problem;
    NameEntry->setText(s.name);
  } else {
    s.name = name;
    s.status = "The level is called " + name;
  }
  refreshLabels();
}

// Save, the check and the test drive all go through here. False means the reason is already in the
// status line, so the caller just stops.
bool EditorScreen::saveNow() {
  Session& s = session();
  std::string error = editor()->save(s.name);
  if (!error.empty()) {
    s.status = error;
    refreshLabels();
    return false;
  }
  return true;
}

void EditorScreen::Save() {
  // After a failed save the status keeps the error that saveNow() put there.
  if (saveNow()) session().status = "Saved as " + session().name;
  refreshLabels();
}

namespace {
// Vehicle 0 needs no purchase; the others need their own saved flag or the one that unlocks all.
bool owned(int vehicle) {
  return vehicle == 0 || prefs().getInt(compositeKey(keys::VehicleBase, vehicle)) == 1 ||
         prefs().getInt(keys::UnlockAllCars) == 1;
}
}  // namespace

void EditorScreen::ShowDrive() {
  // A button's place in the list is its vehicle number, counted from 0.
  for (size_t i = 0; i < DriveButtons.size(); ++i)
    if (DriveButtons[i]) DriveButtons[i]->interactable = owned(static_cast<int>(i));
  if (DrivePanel) DrivePanel->setActive(true);
}

void EditorScreen::TestDrive(int vehicle) {
  Session& s = session();
  if (vehicle < 0 || vehicle >= game::kVehicleCount) {
    Log::warning("EditorScreen.TestDrive: no vehicle " + std::to_string(vehicle));
    return;
  }
  // The same rule as for the buttons, applied again so that a call by any other way is held to it.
  if (!owned(vehicle)) {
    s.status = "Buy that vehicle in the garage first";
    refreshLabels();
    return;
  }
  // The drive is given the level's file, not the level in memory, so unsaved edits have to be
  // written first.
  if (!saveNow()) return;
  // The saved level, proven or not, its record kept; Home and Next come back here.
  CustomPlay::Run run{editor()->custom().levelFile(s.name), s.name, vehicle, kEditorScene, false};
  if (std::string error = editor()->play().start(run); !error.empty()) {
    s.status = error;
    refreshLabels();
  }
}

void EditorScreen::Back() {
  // Set before the scene is loaded, so it is already in place when the main menu starts.
  CustomLevelsPage::ReturnToLevels = true;
  Runtime::current()->loadScene("MainMenuVorn1");
}

}  // namespace vorn
