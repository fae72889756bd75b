/*
 * Fills a fixed set of buttons with the player's saved levels and starts a run of the one pressed.
 * ShowPage takes a fresh list from the linked session and keeps the shown names, which PlayCustom
 * looks up by index, so ShowPage has to come first. Leaving through Build or PlayCustom sets a
 * static flag that outlives the scene; the next start reads and clears it to reopen the level
 * select.
 */
#include "app/editor/screen_custom_page.h"

#include <cstdio>

#include "app/editor/editor_session.h"
#include "app/editor/screen_link.h"
#include "app/game_session.h"
#include "content/editor/custom_levels.h"
#include "core/medals.h"
#include "engine/base/log.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "garage/garage_vorn_kx.h"

namespace vorn {
namespace {

TextLabel* labelOf(SceneObject* entry, const char* child) {
  SceneObject* o = entry ? entry->find(child) : nullptr;
  return o ? o->getComponent<TextLabel>() : nullptr;
}

}  // namespace

void CustomLevelsPage::start() {
  // Back from a custom run: the game's own save again.
  if (GameSession* g = linkedSession()) g->editor().play().end();
  // Cleared at once, so that a later start not preceded by Build or PlayCustom leaves the two menu
  // screens as they are.
  if (ReturnToLevels) {
    ReturnToLevels = false;
    if (MainMenu) MainMenu->setActive(false);
    if (LevelSelect) LevelSelect->setActive(true);
  }
  if (Page) Page->setActive(false);
}

void CustomLevelsPage::ShowPage() {
  GameSession* g = linkedSession();
  if (!g) return;
  std::vector<CustomLevels::Entry> list = g->editor().customLevels();
  names_.clear();
  for (size_t i = 0; i < Entries.size(); ++i) {
    SceneObject* e = Entries[i];
    if (!e) continue;
    // With 3 levels and 8 entries, entries 3 to 7 are hidden; levels beyond the last entry get no
    // button.
    e->setActive(i < list.size());
    if (i >= list.size()) continue;
    const CustomLevels::Entry& l = list[i];
    names_.push_back(l.name);
    if (TextLabel* n = labelOf(e, "Name")) n->text = l.name;
    if (TextLabel* b = labelOf(e, "Best")) {
      // An unproven level says so even if it has a time; otherwise 83456 ms reads "Best 83.46 s"
      // and 0 means no finish yet.
      char buf[48];
      if (!l.proven)
        std::snprintf(buf, sizeof buf, "Not checked yet");
      else if (l.bestMs > 0)
        std::snprintf(buf, sizeof buf, "Best %.2f s", l.bestMs / 1000.0);
      else
        std::snprintf(buf, sizeof buf, "Not finished yet");
      b->text = buf;
    }
    if (TextLabel* m = labelOf(e, "Medal"))
      m->text = l.medal > 0 ? medalName(static_cast<Medal>(l.medal)) : "";
    // Only a level some vehicle has finished is offered for play.
    if (auto* button = e->getComponent<Button>()) button->interactable = l.proven;
  }
  if (PageText)
    PageText->text = list.empty() ? "No levels of your own yet: press Build to make one"
                                  : std::to_string(list.size()) + " levels of your own" +
                                        (list.size() > Entries.size()
                                             ? " (the first " + std::to_string(Entries.size()) + ")"
                                             : "");
  if (Page) Page->setActive(true);
}

void CustomLevelsPage::Build() {
  ReturnToLevels = true;
  Runtime::current()->loadScene("LevelEditorVorn1");
}

void CustomLevelsPage::PlayCustom(int entry) {
  // Until ShowPage has run, names_ is empty and any index is refused here.
  if (entry < 0 || static_cast<size_t>(entry) >= names_.size()) {
    Log::warning("CustomLevelsPage.PlayCustom: no entry " + std::to_string(entry));
    return;
  }
  GameSession* g = linkedSession();
  if (!g) return;
  CustomLevels& levels = g->editor().custom();
  const std::string& name = names_[static_cast<size_t>(entry)];
  // Only a level some vehicle has finished is played from here.
  if (!levels.proven(name)) return;
  if (std::string error = g->editor().play().begin(name, Garage_Vorn_Kx::_index); !error.empty()) {
    Log::warning("custom level " + name + ": " + error);
    return;
  }
  // Set only once begin has returned no error, so a refused run leaves the flag alone.
  ReturnToLevels = true;
  if (Loading) Loading->setActive(true);
}

}  // namespace vorn
