/*
 * Runs the level select screen from its start to the jump into gameplay. On start it opens the
 * buttons whose stored flag is 1 and fills in the record labels. A press then reaches SelectLevel,
 * which sets LevelNo before it starts the timed Loading1 sequence, so the number is in place when
 * the gameplay scene loads.
 */
#include "menus/levels_vorn_kx.h"

#include <string>

#include "ads/ads_manager.h"
#include "core/best_time.h"
#include "core/medals.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/base/log.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"

namespace vorn {

void Levels_Vorn_Kx::start() {
  // The loading sequence counts scaled time; a level left paused would otherwise freeze it.
  Runtime::current()->clock().setTimeScale(1);
  for (size_t i = 0; i < LevelButton.size(); ++i) {
    // Any stored value other than 1 leaves the entry as the scene set it up.
    if (prefs().getInt(compositeKey(keys::LevelBase, static_cast<int>(i))) != 1) continue;
    SceneObject* entry = LevelButton[i];
    Button* button = entry ? entry->getComponent<Button>() : nullptr;
    // Both children are switched below, so an entry with fewer is skipped with a warning and the
    // later ones still open.
    if (!button || entry->childCount() < 2) {
      Log::warning("Levels_Vorn_Kx: LevelButton[" + std::to_string(i) +
                   "] needs a Button and two children");
      continue;
    }
    button->interactable = true;
    entry->child(1)->setActive(true);
    entry->child(0)->setActive(false);
  }
  showRecords();
}

void Levels_Vorn_Kx::showRecords() {
  for (size_t k = 0; k < BestTimes.size(); ++k) {
    if (!BestTimes[k]) continue;
    // A time of 0 or less counts as no record: the label is hidden and its text left alone.
    const int ms = bestTimeMs(prefs(), static_cast<int>(k));
    BestTimes[k]->object().setActive(ms > 0);
    if (ms > 0) BestTimes[k]->text = formatRunTime(ms);
  }
  for (size_t k = 0; k < Medals.size(); ++k) {
    if (!Medals[k]) continue;
    const Medal medal = bestMedal(prefs(), static_cast<int>(k));
    Medals[k]->object().setActive(medal != Medal::None);
    Medals[k]->text = medalName(medal);
    Medals[k]->color = medalColor(medal);
  }
}

void Levels_Vorn_Kx::SelectLevel(int Level) {
  // Taken as given: only a closed button's interactable flag keeps a locked level from here,
  // and the level controller bounds-checks the number it reads.
  LevelNo = Level;
  if (Loading) Loading->setActive(true);
  startSequence(Loading1());
}

TimedSequence Levels_Vorn_Kx::Loading1() {
  if (AdsManager* ads = AdsManager::instance.get()) {
    ads->showAdMobRectangleBannerBottomLeft();
    ads->showAdMobBannerTopLeft();
    ads->showAdMobBannerTopRight();
  }
  co_await wait(1.0);
  // Looked up afresh, not kept from before the wait, since the manager may have gone while the
  // sequence was suspended.
  if (AdsManager* ads = AdsManager::instance.get()) ads->showAdmobInterstitial();
  co_await wait(3.0);
  Runtime::current()->loadScene("GamePlayVorn1");
}

}  // namespace vorn
