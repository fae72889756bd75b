// Export and Import on the editor screen: a level passes between players as one file in the
// data folder's exports/ (NAME.level). Export saves the level being edited and writes its file
// there; Import takes the folder's files in turn, one a press, each checked like every level
// file and kept unproven until the level is checked again.
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/editor/editor_session.h"
#include "app/editor/screen_controller.h"
#include "engine/base/log.h"
#include "engine/ui/widgets.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

constexpr const char* kExportExtension = ".level";

// The exported files waiting in the folder, by file name.
std::vector<std::string> exportedFiles(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == kExportExtension)
      names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

fs::path EditorScreen::exportsFolder() const {
  return editor()->custom().folder().parent_path() / "exports";
}

void EditorScreen::Export() {
  Session& s = session();
  if (!saveNow()) return;
  const fs::path folder = exportsFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The name was checked by the save, so the file stays inside the folder.
  const fs::path file = folder / (s.name + kExportExtension);
  if (ec) {
    s.status = "cannot make the folder " + folder.string() + " (" + ec.message() + ")";
  } else if (std::string error = editor()->exportTo(s.name, file); !error.empty()) {
    s.status = error;
  } else {
    s.status = "Exported to " + file.string();
    Log::info("editor: " + s.status);
  }
  refreshLabels();
}

void EditorScreen::Import() {
  Session& s = session();
  std::vector<std::string> files = exportedFiles(exportsFolder());
  if (files.empty()) {
    s.status = "Nothing to import: put a .level file in " + exportsFolder().string();
    refreshLabels();
    return;
  }
  // The file after the last one tried, by name; the first after the last.
  auto after = std::upper_bound(files.begin(), files.end(), s.lastImport);
  const std::string chosen = after == files.end() ? files.front() : *after;
  s.lastImport = chosen;
  std::string name;
  const std::string path = (exportsFolder() / chosen).string();
  if (std::string error = editor()->importFrom(path, &name); !error.empty()) {
    // The model's line names the file by its whole path; the folder is known here.
    s.status = error.starts_with(path) ? chosen + error.substr(path.size()) : error;
  } else if (error = editor()->openCustom(name); !error.empty()) {
    s.status = error;
  } else {
    opened(name);
    s.status = "Imported " + name + " from " + chosen + ": Check it before it is played";
  }
  refresh();
}

}  // namespace vorn
