// The level editor's screen (scene LevelEditorVorn1): the level being built drawn as it is
// edited, a tool bar (sculpt, paint, route, place, scatter, undo and redo, the two views, the
// look, save, check and test drive) and the pointer on the ground doing what the tool does.
//
// The level being edited (with its undo history, its proof) is the game session's editor state
// (editor_session.h), which the automation script's editor commands share; the screen's own
// choices (the name typed, the view, the tool and brush) are class-wide. Both outlive the scene,
// so a test drive in the gameplay scene comes back to the editor as it was left.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/editor/screen_view.h"
#include "content/editor/edit_level.h"
#include "engine/scene/component.h"

namespace vorn {

class Button;
class Camera;
class Light;
class Sky;
class TextEntry;
class TextLabel;
struct Material;
struct Mesh;
struct Texture;
class EditorSession;

class EditorScreen : public Component {
 public:
  enum class Tool { View, Sculpt, Paint, Route, Place, Scatter };

  // Everything that lasts from one visit of the screen to the next.
  struct Session {
    std::string name = "My Level";
    EditorView view;
    bool viewSet = false;
    Tool tool = Tool::View;
    Sculpt sculpt = Sculpt::Raise;
    Paint surface = Paint::Dirt;
    // start, finish, coin, box, an obstacle kind, bridge, water, or erase (what is nearest)
    std::string place = "coin";
    std::string scenery = "tree";  // a scenery kind
    float brushRadius = 8, brushStrength = 0.5f, routeSpeed = 12;
    std::string status;
    bool checking = false;   // a check of this screen's is under way
    std::string lastImport;  // the exports folder's file Import took last
  };
  static Session& session();
  static void resetSession();

  // The pixels of the view the pointer positions are in (the window's drawable; headless runs
  // use 1280 x 720). Set by the app.
  inline static std::function<Vec2()> viewSize;

  // Scene references.
  Mesh* GroundMesh = nullptr;      // the ground's terrain mesh, made from the edited heights
  Texture* GroundPaint = nullptr;  // the ground's picture, painted from the surfaces
  SceneObject* ViewCamera = nullptr;
  SceneObject* Markers = nullptr;  // the route and the pieces are drawn as its children
  Mesh* MarkerMesh = nullptr;      // a unit box
  Mesh* CoinMesh = nullptr;
  // By kind: start, finish, route, coin, box, obstacle, bridge, water, scenery, trouble, missed.
  std::vector<Material*> MarkerMaterials;
  Sky* EditorSky = nullptr;
  TextLabel* ToolText = nullptr;
  TextLabel* StatusText = nullptr;
  TextLabel* BrushText = nullptr;
  TextLabel* LookText = nullptr;
  TextLabel* ViewText = nullptr;
  TextLabel* NameText = nullptr;
  TextEntry* NameEntry = nullptr;
  Button* UndoButton = nullptr;
  Button* RedoButton = nullptr;
  SceneObject* CheckPanel = nullptr;
  TextLabel* CheckText = nullptr;
  SceneObject* DrivePanel = nullptr;  // choose the vehicle for a test drive
  std::vector<Button*> DriveButtons;  // one per vehicle, interactable when owned

  void start() override;
  void update() override;

  // Tools (the bar's buttons; the argument names the kind).
  void ViewTool();
  void SculptTool(const std::string& how);     // raise, lower, smooth, flatten
  void PaintTool(const std::string& surface);  // grass, dirt, mud, rock, gravel, water
  void RouteTool();
  void PlaceTool(const std::string& what);
  void ScatterTool(const std::string& kind);
  void BrushSize(int step);      // +1 larger, -1 smaller
  void BrushStrength(int step);  // +1 stronger, -1 weaker
  void RouteSpeed(int step);     // +1 / -1: 2 m/s faster or slower
  void Zoom(int step);           // +1 closer, -1 farther
  void Undo();
  void Redo();
  void TopView();
  void LevelView();
  void NextLook();
  void NewFlat();
  void OpenLevel(int level);  // one of the game's levels (1-based) as a start
  void OpenMine();            // the player's next saved level, by name, in turn
  void NameEdited();          // the name entry's edit ended
  void Save();
  void Export();  // saves, then writes the level as one file into the exports folder
  void Import();  // the exports folder's next file, checked, as a level of the player's
  void Check();
  void CloseCheck();
  void ShowDrive();             // the vehicles a test drive may take
  void TestDrive(int vehicle);  // 0-based vehicle
  void Back();                  // to the level select
  // What a tap or press on the ground does, for scripts: "X Z" in ground metres.
  void TapAt(const std::string& xz);

 private:
  void refresh();  // the ground, the markers and the labels, after a change
  // A saved level now open under `name`: the name box, a new top view, no check shown.
  void opened(const std::string& name);
  void refreshLabels();
  void showGround();
  void showMarkers();
  void showLook();
  void placeCamera();
  void report(const EditOutcome& o, const std::string& done);
  void handlePointer();
  void press(Vec2 ground, bool first);
  void release(Vec2 ground);
  void erase(Vec2 ground);
  std::optional<Vec2> groundUnder(Vec2 pixel) const;
  void pollCheck();
  EditorSession* editor() const;  // null outside a game session
  EditLevel& level() const;       // a flat ground when nothing is being edited
  std::string checkSummary() const;
  bool saveNow();
  std::filesystem::path exportsFolder() const;  // DATA/exports
  SceneObject* marker(size_t i);
  void dragMarker(Vec2 at);  // the dragged route point's marker, while the pointer is down

  size_t markersUsed_ = 0;
  uint64_t shownRevision_ = ~0ull;
  // The pointer on the ground: where it went down and where the tool last acted.
  bool pressing_ = false;
  Vec2 downAt_, lastAt_;
  int dragPoint_ = -1;  // the route point being dragged
};

}  // namespace vorn
