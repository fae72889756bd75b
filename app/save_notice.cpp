/*
 * Compares the store's count of failed writes with the count last shown, once a frame, and puts
 * the latest reason on screen when it has changed. The band is built at the first failure and
 * owned by the persistent scene, while the frame hook keeps a plain pointer to its label for later
 * texts. Nothing here takes the band down again.
 */
#include "app/save_notice.h"

#include <memory>
#include <string>

#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/pref_store.h"
#include "engine/ui/widgets.h"

namespace vorn {
namespace {

constexpr int kNoticeSortOrder = 1000;  // over every canvas of the game's scenes

std::string noticeText(const PrefStore& store) {
  return "Your progress is not being saved: " + store.lastWriteError();
}

TextLabel* makeNotice(Runtime& rt, const PrefStore& store) {
  auto root = std::make_unique<SceneObject>("SaveNotice");
  root->add<Canvas>()->sortOrder = kNoticeSortOrder;
  auto band = std::make_unique<SceneObject>("Band");
  auto* rect = band->add<RectLayout>();
  // Below the top banners and the menu's top bar, clear of their buttons.
  rect->anchor = {0.5f, 1, 0.5f, 1};
  rect->pivot = {0.5f, 1};
  rect->offset = {0, -146};
  rect->size = {900, 44};
  band->add<Image>()->color = {0.55f, 0.08f, 0.06f, 0.92f};
  auto text = std::make_unique<SceneObject>("Text");
  auto* textRect = text->add<RectLayout>();
  textRect->anchor = {0, 0, 1, 1};
  // 24 units narrower than the band it stretches over: 900 - 24 = 876.
  textRect->size = {-24, 0};
  auto* label = text->add<TextLabel>();
  label->text = noticeText(store);
  label->fontSize = 22;
  label->overflow = "shrink";
  // Moving the unique_ptr hands over ownership but leaves the object in place, so label stays
  // valid.
  band->addChild(std::move(text));
  root->addChild(std::move(band));
  // The scene of objects that survive loads.
  rt.persistentScene().addRoot(std::move(root));
  return label;
}

}  // namespace

void watchSaveFailures(Runtime& rt, const PrefStore& store) {
  // Shared pointers let copies of the hook use one label and one count.
  auto label = std::make_shared<TextLabel*>(nullptr);
  // Starting from 0 makes failures from before the watch began show on the first frame.
  auto shownFor = std::make_shared<int>(0);
  // rt and store are captured by reference, so both have to outlive the hook.
  rt.addFrameHook([&rt, &store, label, shownFor](double) {
    if (store.failedWrites() == *shownFor) return;
    *shownFor = store.failedWrites();
    if (!*label)
      *label = makeNotice(rt, store);
    else
      (*label)->text = noticeText(store);
  });
}

}  // namespace vorn
