// Names what a body's ground is made of for the wheels rolling on it (a gravel pad, a ford, a
// mud pit): "dirt", "gravel", "mud", "water", "grass" or "rock". A body without one is dirt.
#pragma once

#include <string>

#include "engine/audio/vehicle_feed.h"
#include "engine/scene/component.h"

namespace vorn {

class GroundSurface : public Component {
 public:
  std::string surface = "dirt";

  // The named surface; an unknown name is one warning and reads as dirt.
  Surface kind() const;

 private:
  mutable bool warned_ = false;
};

}  // namespace vorn
