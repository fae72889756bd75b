/*
 * Turns the loading spinner and registers the fields of the render components, particle emitters
 * included.
 */
#include "engine/render/render_types.h"

#include <cmath>

#include "engine/render/particles.h"
#include "engine/scene/runtime.h"

namespace vorn {

void Spinner::update() {
  Runtime* rt = Runtime::current();
  if (!rt) return;
  angle_ = std::fmod(angle_ + speed * static_cast<float>(rt->clock().unscaledDeltaTime()), 360.0f);
  // fmod keeps the sign of its first argument, so a negative speed can leave -30, which becomes
  // 330.
  if (angle_ < 0) angle_ += 360.0f;
}

void registerRenderTypes(TypeRegistry& r) {
  r.add<TouchPedal>("TouchPedal")
      .field("control", &TouchPedal::control)
      .field("color", &TouchPedal::color)
      .field("pressedColor", &TouchPedal::pressedColor)
      .field("texture", &TouchPedal::texture);
  r.add<Spinner>("Spinner")
      .field("speed", &Spinner::speed)
      .field("color", &Spinner::color)
      .field("texture", &Spinner::texture)
      .field("dots", &Spinner::dots);
  registerParticleTypes(r);
}

}  // namespace vorn
