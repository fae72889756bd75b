#include "engine/scene/builtins.h"

#include "engine/audio/sound_source.h"
#include "engine/scene/components/animation.h"
#include "engine/scene/components/camera.h"
#include "engine/scene/components/renderer.h"
#include "engine/ui/widgets.h"

namespace vorn {

void registerBuiltins(TypeRegistry& r) {
  r.add<Renderer>("Renderer")
      .field("mesh", &Renderer::mesh)
      .field("materials", &Renderer::materials)
      .field("color", &Renderer::color);
  r.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("near", &Camera::nearPlane)
      .field("far", &Camera::farPlane)
      .field("clearColor", &Camera::clearColor)
      .field("fogDensity", &Camera::fogDensity);
  r.add<Light>("Light")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("ambient", &Light::ambient);
  r.add<Animation>("Animation")
      .field("times", &Animation::times)
      .field("positions", &Animation::positions)
      .field("rotations", &Animation::rotations)
      .field("loop", &Animation::loop);
  r.add<SoundSource>("SoundSource")
      .field("clip", &SoundSource::clip)
      .field("loop", &SoundSource::loop)
      .field("playOnAwake", &SoundSource::playOnAwake)
      .field("volume", &SoundSource::volume)
      .handler("play", &SoundSource::play)
      .handler("pause", &SoundSource::pause);
  r.add<Canvas>("Canvas")
      .field("referenceWidth", &Canvas::referenceWidth)
      .field("referenceHeight", &Canvas::referenceHeight)
      .field("sortOrder", &Canvas::sortOrder);
  r.add<RectLayout>("Rect")
      .field("anchor", &RectLayout::anchor)
      .field("pivot", &RectLayout::pivot)
      .field("offset", &RectLayout::offset)
      .field("size", &RectLayout::size);
  r.add<TextLabel>("TextLabel")
      .field("text", &TextLabel::text)
      .field("fontSize", &TextLabel::fontSize)
      .field("color", &TextLabel::color)
      .field("align", &TextLabel::align);
  r.add<Image>("Image")
      .field("color", &Image::color)
      .field("texture", &Image::texture)
      .field("border", &Image::border)
      .field("borderScale", &Image::borderScale);
  r.add<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("pressedTexture", &Button::pressedTexture)
      .field("disabledTexture", &Button::disabledTexture);
  r.add<TextEntry>("TextEntry")
      .field("text", &TextEntry::text)
      .field("characterLimit", &TextEntry::characterLimit)
      .field("placeholder", &TextEntry::placeholder)
      .field("label", &TextEntry::label)
      .field("interactable", &TextEntry::interactable)
      .field("onValueChanged", &TextEntry::onValueChanged)
      .field("onEndEdit", &TextEntry::onEndEdit);
}

}  // namespace vorn
