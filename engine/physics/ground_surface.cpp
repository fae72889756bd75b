/*
 * Turns the ground's surface name into a Surface value, falling back to dirt and logging an
 * unknown name once per component, even if the name changes later.
 */
#include "engine/physics/ground_surface.h"

#include "engine/base/log.h"
#include "engine/scene/scene_object.h"

namespace vorn {

Surface GroundSurface::kind() const {
  Surface s = Surface::Dirt;
  if (surfaceFromName(surface, s)) return s;
  if (!warned_)
    Log::warning("GroundSurface on " + object().path() + ": unknown surface \"" + surface +
                 "\" (dirt, gravel, mud, water, grass or rock); it reads as dirt");
  warned_ = true;
  return Surface::Dirt;
}

}  // namespace vorn
