// Draws a mesh with an ordered list of materials. The listed materials are the run's shared
// assets; ownMaterial() hands out this renderer's own copies (made once, for every slot) so that
// changing them changes only this model. The copies belong to the renderer and die with it.
// Every renderer is listed as it is made (LiveList), so drawing reads the list rather than
// walking the scenes.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "engine/scene/live_list.h"

namespace vorn {

class Renderer : public Component {
 public:
  Mesh* mesh = nullptr;
  std::vector<Material*> materials;  // shared
  Color color;                       // tint when a slot has no material
  // Never moves, hides or changes for as long as its scene is loaded (a level's ground and
  // scenery): its shadow on a baked ground is baked in with the ground.
  bool isStatic = false;

  // This renderer's own copy of slot `slot` (nullptr when the slot does not exist).
  Material* ownMaterial(size_t slot);
  bool hasOwnMaterials() const { return !own_.empty(); }
  // What the slot draws with now: the own copy once made, else the shared material.
  Material* materialAt(size_t slot) const;
  size_t slotCount() const { return materials.size(); }

 private:
  std::vector<std::unique_ptr<Material>> own_;
  LiveList<Renderer>::Member listed_{this};
};

}  // namespace vorn
