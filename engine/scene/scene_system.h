// A per-scene service that the frame loop steps (the physics world is one). Systems are made by
// factories registered with the Runtime, one set per loaded scene, and die with the scene.
#pragma once

#include <functional>
#include <memory>

namespace vorn {

class Scene;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // One fixed step of `dt` scaled seconds, after every fixedUpdate of the step.
  virtual void fixedStep(double /*dt*/) {}
  // After the frame's updates and sequences, before rendering.
  virtual void frameEnd() {}
};

using SceneSystemFactory = std::function<std::unique_ptr<SceneSystem>(Scene&)>;

}  // namespace vorn
