// Camera, light and sky. The first enabled camera active in the hierarchy is the one drawn. Both
// are listed as they are made (LiveList), so the renderer finds them without a search.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/live_list.h"

namespace vorn {

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearPlane = 0.3f, farPlane = 1000;
  Color clearColor{0.55f, 0.72f, 0.9f, 1};
  float fogDensity = 0.004f;

 private:
  LiveList<Camera>::Member listed_{this};
};

// A directional light shining along the object's forward axis, plus the scene's ambient light.
class Light : public Component {
 public:
  Color color{1, 0.97f, 0.9f, 1};
  float intensity = 1;
  Color ambient{0.35f, 0.38f, 0.42f, 1};

 private:
  LiveList<Light>::Member listed_{this};
};

// The sky and fog of a place: while one is active it stands for the drawn camera's own clear
// colour and fog density, so that a level brings its weather to whichever camera shows it.
class Sky : public Component {
 public:
  Color color{0.55f, 0.72f, 0.9f, 1};
  float fogDensity = 0.004f;

 private:
  LiveList<Sky>::Member listed_{this};
};

}  // namespace vorn
