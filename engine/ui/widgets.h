// The user-interface widgets. Layout lives in RectLayout (anchors in the parent's rect, in the
// canvas's reference pixels); drawing and pointer hit-testing come with the window.
#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "engine/scene/ui_action.h"

namespace vorn {

// The root of a UI tree, scaled from its reference resolution to the window.
class Canvas : public Component {
 public:
  float referenceWidth = 1280, referenceHeight = 720;
  int sortOrder = 0;
};

// anchor = [minX, minY, maxX, maxY] of the parent's rect (0..1, y up); offset moves the pivot;
// size adds to the anchored span (a point anchor takes size as the whole size).
class RectLayout : public Component {
 public:
  std::vector<float> anchor{0.5f, 0.5f, 0.5f, 0.5f};
  std::vector<float> pivot{0.5f, 0.5f};
  std::vector<float> offset{0, 0};
  std::vector<float> size{100, 100};
};

class TextLabel : public Component {
 public:
  std::string text;
  int fontSize = 28;
  Color color{1, 1, 1, 1};
  std::string align = "center";  // left, center, right
  // Text longer than the label's box: "wrap" onto more lines, "shrink" to fit one line, or cut
  // with an "ellipsis" (see render/text_fit.h).
  std::string overflow = "wrap";
};

// "enabled" is the component's own flag: a disabled image is not drawn.
class Image : public Component {
 public:
  Color color{1, 1, 1, 1};
  Texture* texture = nullptr;
  // Nine-slice: the picture's corners, `border` pixels of it on each side, keep their size (times
  // `borderScale` on screen) while the edges and middle stretch; 0 stretches the whole picture.
  float border = 0;
  float borderScale = 1;
};

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<UiAction> onClick;
  Color pressedColor{0.8f, 0.8f, 0.8f, 1};
  Color disabledColor{0.5f, 0.5f, 0.5f, 0.6f};
  bool clickSound = true;  // a press plays the scene's UiClickSound
  // Pictures shown instead of its Image's while held down / while not interactable (the tint
  // above still applies); null keeps the Image's picture.
  Texture* pressedTexture = nullptr;
  Texture* disabledTexture = nullptr;

  // A press from the player or a script: runs on-click when visible and interactable.
  bool click();
  bool pressed = false;  // held down this frame (drawn darker)
};

class TextEntry : public Component {
 public:
  std::string text;
  int characterLimit = 0;  // 0 = no limit; counted in characters (UTF-8 code points)
  std::string placeholder;
  TextLabel* label = nullptr;  // shows the text as typed
  bool interactable = true;
  std::vector<UiAction> onValueChanged;
  std::vector<UiAction> onEndEdit;

  // Sets the text (cut to the limit, never interpreted) and fires the edit events.
  void type(const std::string& newText);
  void setText(const std::string& newText);
  bool focused = false;
};

// Cuts UTF-8 text to at most `limit` code points, never inside a character.
std::string limitCodePoints(const std::string& s, int limit);

}  // namespace vorn
