/*
 * Helpers that let the shops act on scene objects without repeating null and range tests. The
 * checks return a verdict and log the refusal themselves, so a caller just returns on false.
 * Callers run them before the first change, which keeps an operation all or nothing.
 */
#include "garage/garage_scene_ops.h"

#include <string>

#include "engine/base/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"

namespace vorn::garage {

void setActive(SceneObject* object, bool on) {
  if (object) object->setActive(on);
}

void setNumber(TextLabel* label, int value) {
  if (label) label->text = std::to_string(value);
}

void setMainTexture(Material* material, Texture* texture) {
  if (material) material->mainTexture = texture;
}

void putOwnedMark(SceneObject* button, size_t child) {
  // canMark accepts a null button, hence the second test. Checking the child first avoids a button
  // that is disabled but shows no mark.
  if (!canMark("putOwnedMark", button, child) || !button) return;
  if (auto* b = button->getComponent<Button>()) b->interactable = false;
  if (auto* image = button->getComponent<Image>()) image->setEnabled(false);
  button->child(child)->setActive(true);
}

bool canMark(std::string_view operation, const SceneObject* button, size_t child) {
  if (!button || button->child(child)) return true;
  Log::warning("Garage_Vorn_Kx." + std::string(operation) + ": button " + button->path() +
               " has no child " + std::to_string(child) + " for its owned mark; nothing done");
  return false;
}

bool inRange(std::string_view operation, std::string_view list, int index, size_t size) {
  // Index 4 in a list of 4 is refused, as is -1; an empty list refuses every index.
  if (index >= 0 && static_cast<size_t>(index) < size) return true;
  Log::warning("Garage_Vorn_Kx." + std::string(operation) + ": index " + std::to_string(index) +
               " is outside " + std::string(list) + " (" + std::to_string(size) +
               " entries); nothing done");
  return false;
}

// "Rim#TextureLock" with 3 gives "Rim3TextureLock". Only the first '#' is replaced, and a pattern
// without one comes back unchanged.
std::string numbered(std::string_view pattern, int number) {
  std::string s(pattern);
  if (size_t at = s.find('#'); at != std::string::npos) s.replace(at, 1, std::to_string(number));
  return s;
}

}  // namespace vorn::garage
