/*
 * awake points a class-wide handle at its component, and the static play does nothing when handle
 * or source is empty.
 */
#include "engine/audio/ui_click_sound.h"

#include "engine/audio/sound_source.h"
#include "engine/scene/scene_object.h"

namespace vorn {

void UiClickSound::awake() {
  if (!source) source = object().getComponent<SoundSource>();
  live_ = handleAs<UiClickSound>();
}

void UiClickSound::play() {
  UiClickSound* c = live_.get();
  if (c && c->source) c->source->play();
}

}  // namespace vorn
