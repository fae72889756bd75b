/*
 * Fills a type registry with the engine's built-in component types, pairing text names with C++
 * members. Each add call opens one type under its name, and the calls chained to it attach that
 * type's fields and, for two of the types, its handlers. Fields are given as pointers to members,
 * so the registry works on the components' own public data. The function keeps no state of its
 * own; everything it sets up lives in the registry passed in.
 */
#include "engine/scene/builtins.h"

#include "engine/audio/engine_sound.h"
#include "engine/audio/sound_source.h"
#include "engine/audio/ui_click_sound.h"
#include "engine/audio/vehicle_sounds.h"
#include "engine/scene/components/animation.h"
#include "engine/scene/components/camera.h"
#include "engine/scene/components/renderer.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"

namespace vorn {

// The quoted names are separate from the C++ identifiers: renaming a member breaks the build here
// until its pointer is updated, but a changed string compiles silently and leaves data written
// with the old name without a match. A new public member stays unknown to the registry until it
// gets its own line.
void registerBuiltins(TypeRegistry& r) {
  // The key "static" maps to isStatic because static is a C++ keyword and cannot name a member.
  // The order of materials matters, since position i is slot i. The per-renderer copies made by
  // ownMaterial are private run-time state and have no field.
  r.add<Renderer>("Renderer")
      .field("mesh", &Renderer::mesh)
      .field("materials", &Renderer::materials)
      .field("color", &Renderer::color)
      .field("static", &Renderer::isStatic);
  // Two keys differ from their members: "near" sets nearPlane and "far" sets farPlane.
  r.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("near", &Camera::nearPlane)
      .field("far", &Camera::farPlane)
      .field("clearColor", &Camera::clearColor)
      .field("fogDensity", &Camera::fogDensity);
  // There is no direction field, as the light shines along its object's forward axis; turn the
  // object to aim it.
  r.add<Light>("Light")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("ambient", &Light::ambient);
  // The colour key is "color" here but "clearColor" on Camera, although an active Sky stands in
  // for that camera value.
  r.add<Sky>("Sky").field("color", &Sky::color).field("fogDensity", &Sky::fogDensity);
  // The three lists are registered independently but are read by shared key index: with three
  // times, positions needs three entries or none, and so does rotations. The playback position is
  // private and is not a field.
  r.add<Animation>("Animation")
      .field("times", &Animation::times)
      .field("positions", &Animation::positions)
      .field("rotations", &Animation::rotations)
      .field("loop", &Animation::loop);
  // play and pause are methods, so they are registered with handler and can be found by name,
  // unlike the data members above them.
  r.add<SoundSource>("SoundSource")
      .field("clip", &SoundSource::clip)
      .field("loop", &SoundSource::loop)
      .field("playOnAwake", &SoundSource::playOnAwake)
      .field("volume", &SoundSource::volume)
      .field("group", &SoundSource::group)
      .field("spatial", &SoundSource::spatial)
      .field("nearDistance", &SoundSource::nearDistance)
      .field("maxDistance", &SoundSource::maxDistance)
      .handler("play", &SoundSource::play)
      .handler("pause", &SoundSource::pause);
  r.add<EngineSound>("EngineSound")
      .field("vehicle", &EngineSound::vehicle)
      .field("idle", &EngineSound::idle)
      .field("low", &EngineSound::low)
      .field("high", &EngineSound::high)
      .field("idleRpm", &EngineSound::idleRpm)
      .field("lowRpm", &EngineSound::lowRpm)
      .field("highRpm", &EngineSound::highRpm)
      .field("maxRpm", &EngineSound::maxRpm)
      .field("topSpeed", &EngineSound::topSpeed)
      .field("gears", &EngineSound::gears)
      .field("volume", &EngineSound::volume);
  r.add<UiClickSound>("UiClickSound").field("source", &UiClickSound::source);
  r.add<VehicleSounds>("VehicleSounds")
      .field("vehicles", &VehicleSounds::vehicles)
      .field("dirt", &VehicleSounds::dirt)
      .field("gravel", &VehicleSounds::gravel)
      .field("mud", &VehicleSounds::mud)
      .field("water", &VehicleSounds::water)
      .field("skid", &VehicleSounds::skid)
      .field("landing", &VehicleSounds::landing)
      .field("thump", &VehicleSounds::thump)
      .field("collisionLight", &VehicleSounds::collisionLight)
      .field("collisionMedium", &VehicleSounds::collisionMedium)
      .field("collisionHeavy", &VehicleSounds::collisionHeavy)
      .field("rollVolume", &VehicleSounds::rollVolume)
      .field("skidVolume", &VehicleSounds::skidVolume);
  r.add<Slider>("Slider")
      .field("value", &Slider::value)
      .field("step", &Slider::step)
      .field("fill", &Slider::fill)
      .field("fillWidth", &Slider::fillWidth)
      .field("valueLabel", &Slider::valueLabel)
      .handler("Increase", &Slider::Increase)
      .handler("Decrease", &Slider::Decrease);
  r.add<Canvas>("Canvas")
      .field("referenceWidth", &Canvas::referenceWidth)
      .field("referenceHeight", &Canvas::referenceHeight)
      .field("sortOrder", &Canvas::sortOrder);
  // Registered as "Rect", not under its class name RectLayout.
  r.add<RectLayout>("Rect")
      .field("anchor", &RectLayout::anchor)
      .field("pivot", &RectLayout::pivot)
      .field("offset", &RectLayout::offset)
      .field("size", &RectLayout::size);
  r.add<TextLabel>("TextLabel")
      .field("text", &TextLabel::text)
      .field("fontSize", &TextLabel::fontSize)
      .field("color", &TextLabel::color)
      .field("align", &TextLabel::align)
      .field("overflow", &TextLabel::overflow);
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
      .field("clickSound", &Button::clickSound)
      .field("pressedTexture", &Button::pressedTexture)
      .field("disabledTexture", &Button::disabledTexture);
  // The two event members go through field, as Button's onClick does; handler is kept for methods
  // such as Slider's Increase.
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
