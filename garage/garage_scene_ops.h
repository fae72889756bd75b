// Small scene operations the garage files share: null-safe show/hide and labels, the owned mark
// of the shop buttons, and the range check that guards every index from the scene, the store or a
// button argument.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

class SceneObject;
class TextLabel;
struct Material;
struct Texture;

namespace garage {

// Unwired references (null in the scene) are left alone.
void setActive(SceneObject* object, bool on);
void setNumber(TextLabel* label, int value);
void setMainTexture(Material* material, Texture* texture);

// An owned item's button: not interactable, its image disabled, child `child` shown. Never undone.
// A button without that child is left as it is (one warning).
void putOwnedMark(SceneObject* button, size_t child);

// True when the owned mark can go on `button`: unwired, or it has child `child`. Otherwise one
// warning naming the operation. Checked before a purchase or a grant changes anything.
bool canMark(std::string_view operation, const SceneObject* button, size_t child);

// True when 0 <= index < size; otherwise one warning line naming the operation and the list.
bool inRange(std::string_view operation, std::string_view list, int index, size_t size);

// A family member's name for messages: `pattern` with its '#' replaced by `number`.
std::string numbered(std::string_view pattern, int number);

}  // namespace garage
}  // namespace vorn
