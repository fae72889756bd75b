// Turns pointer events (mouse and fingers, in window pixels with y up) into the per-frame touch
// list of Input: phase, position and the movement since the last frame. Each pointer gets the
// lowest free touch number, so a lone mouse or finger is touch 0.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/input/input.h"

namespace vorn {

class PointerTracker {
 public:
  static constexpr int64_t kMouse = -1;  // key of the mouse; fingers use their SDL finger id

  // A press that landed on UI is tracked (so its release is matched) but never reported as a
  // touch: the camera must not turn under a button.
  void down(int64_t key, Vec2 pos, bool onUi);
  // The movement reported is the change of position, however the device reports it.
  void move(int64_t key, Vec2 pos);
  void up(int64_t key, Vec2 pos);
  // Window lost focus or the touch device went away: every pointer ends as Canceled.
  void cancelAll();

  // This frame's touches, then the frame's state is spent. A press and release within one frame
  // report Began now and Ended on the next frame, so no touch is lost.
  std::vector<Touch> takeFrame();
  bool anyOnUi() const;
  bool isDown(int64_t key) const;
  bool onUi(int64_t key) const;
  size_t count() const { return pointers_.size(); }
  // Pointers still held, with where they are.
  std::vector<std::pair<int64_t, Vec2>> held() const;

 private:
  struct Pointer {
    int64_t key;
    int touch;
    Vec2 pos, delta;
    bool began = true, ended = false, canceled = false, onUi = false;
  };
  Pointer* find(int64_t key);
  const Pointer* find(int64_t key) const;
  int freeTouchNumber() const;
  std::vector<Pointer> pointers_;
};

}  // namespace vorn
