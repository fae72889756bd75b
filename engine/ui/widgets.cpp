#include "engine/ui/widgets.h"

#include "engine/audio/ui_click_sound.h"
#include "engine/scene/scene_object.h"

namespace vorn {

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Heard before the actions run: one of them may load another scene.
  if (clickSound) UiClickSound::play();
  runActions(onClick);
  return true;
}

std::string limitCodePoints(const std::string& s, int limit) {
  if (limit <= 0) return s;
  int count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // A byte that is not a continuation byte starts a character.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (count == limit) return s.substr(0, i);
      ++count;
    }
  }
  return s;
}

void TextEntry::setText(const std::string& newText) {
  text = limitCodePoints(newText, characterLimit);
  if (label) label->text = text;
}

void TextEntry::type(const std::string& newText) {
  setText(newText);
  runActions(onValueChanged);
  runActions(onEndEdit);
}

}  // namespace vorn
