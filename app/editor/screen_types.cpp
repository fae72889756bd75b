/*
 * Describes two component types to the type registry, tying the text names of their fields and
 * handlers to C++ members through member pointers. Each entry also carries a class-wide reset, for
 * state that belongs to the class rather than to one instance. This runs as part of
 * registerAllTypes, both for a session's own registry and for the short-lived one that
 * resetClassWideState builds.
 */
#include "app/editor/screen_types.h"

#include "app/editor/screen_controller.h"
#include "app/editor/screen_custom_page.h"
#include "engine/scene/components/camera.h"
#include "engine/ui/widgets.h"

namespace vorn {

void registerEditorScreenTypes(TypeRegistry& r) {
  using E = EditorScreen;
  // The strings are separate from the member pointers: renaming a member in C++ leaves its
  // registered name as it was, and the compiler checks only the pointer. The reset captures
  // nothing and calls a static function, so it needs no live screen.
  r.add<E>("EditorScreen")
      .classWide([] { E::resetSession(); })
      .field("GroundMesh", &E::GroundMesh)
      .field("GroundPaint", &E::GroundPaint)
      .field("ViewCamera", &E::ViewCamera)
      .field("Markers", &E::Markers)
      .field("MarkerMesh", &E::MarkerMesh)
      .field("CoinMesh", &E::CoinMesh)
      .field("MarkerMaterials", &E::MarkerMaterials)
      .field("EditorSky", &E::EditorSky)
      .field("ToolText", &E::ToolText)
      .field("StatusText", &E::StatusText)
      .field("BrushText", &E::BrushText)
      .field("LookText", &E::LookText)
      .field("ViewText", &E::ViewText)
      .field("NameText", &E::NameText)
      .field("NameEntry", &E::NameEntry)
      .field("UndoButton", &E::UndoButton)
      .field("RedoButton", &E::RedoButton)
      .field("CheckPanel", &E::CheckPanel)
      .field("CheckText", &E::CheckText)
      .field("DrivePanel", &E::DrivePanel)
      .field("DriveButtons", &E::DriveButtons)
      .handler("ViewTool", &E::ViewTool)
      .handler("SculptTool", &E::SculptTool)
      .handler("PaintTool", &E::PaintTool)
      .handler("RouteTool", &E::RouteTool)
      .handler("PlaceTool", &E::PlaceTool)
      .handler("ScatterTool", &E::ScatterTool)
      .handler("BrushSize", &E::BrushSize)
      .handler("BrushStrength", &E::BrushStrength)
      .handler("RouteSpeed", &E::RouteSpeed)
      .handler("Zoom", &E::Zoom)
      .handler("Undo", &E::Undo)
      .handler("Redo", &E::Redo)
      .handler("TopView", &E::TopView)
      .handler("LevelView", &E::LevelView)
      .handler("NextLook", &E::NextLook)
      .handler("NewFlat", &E::NewFlat)
      .handler("OpenLevel", &E::OpenLevel)
      .handler("OpenMine", &E::OpenMine)
      .handler("NameEdited", &E::NameEdited)
      .handler("Save", &E::Save)
      .handler("Export", &E::Export)
      .handler("Import", &E::Import)
      .handler("Check", &E::Check)
      .handler("CloseCheck", &E::CloseCheck)
      .handler("ShowDrive", &E::ShowDrive)
      .handler("TestDrive", &E::TestDrive)
      .handler("Back", &E::Back)
      .handler("TapAt", &E::TapAt);

  using P = CustomLevelsPage;
  // ReturnToLevels is one flag for the whole class, so a value set in one session would still
  // stand in the next one of the same process; the reset puts it back to false.
  r.add<P>("CustomLevelsPage")
      .classWide([] { P::ReturnToLevels = false; })
      .field("LevelSelect", &P::LevelSelect)
      .field("MainMenu", &P::MainMenu)
      .field("Page", &P::Page)
      .field("Loading", &P::Loading)
      .field("PageText", &P::PageText)
      .field("Entries", &P::Entries)
      .handler("ShowPage", &P::ShowPage)
      .handler("Build", &P::Build)
      .handler("PlayCustom", &P::PlayCustom);
}

}  // namespace vorn
